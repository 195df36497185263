#pragma once
// The steps of a preferences save that the save on the spot and the save finished later share.

#include "app/ThePrefsStruct.h"

#include <QString>

#include <optional>

class Game;
struct Platform;

// What a save writes: the record as it was asked for, and the counters this copy last read or
// wrote (none after a failed load: every count is then this copy's own).
struct PrefsSaveJob {
    QString path;
    ThePrefsStruct record;
    std::optional<PrefsCounters> base;
};
struct PrefsSaveOutcome {
    bool written = false;
    PrefsCounters counters;  // those written, once merged
};

QString prefsLockPath(const QString &path);
// Merges and writes the record under whatever lock the caller has: any thread, no alert.
PrefsSaveOutcome writePrefsRecord(const PrefsSaveJob &job);
// Takes what was written into the record in memory, or sounds the alert: the window's thread.
void applyPrefsSave(Game &game, Platform &platform, const PrefsSaveJob &job, const PrefsSaveOutcome &outcome);

// The save finished later, once the running copy holding the lock frees it.
void saveLater(Game &game, Platform &platform, PrefsSaveJob job);
// A save asked for while one waits: once that one is written, the record as it is then is saved.
void saveAgainLater(Game &game);
