#pragma once
// The preferences file "Quillgrove3Prefs" in the user's preferences folder: the 6,450-byte
// image of the preferences record and nothing else.

#include <QString>
#include <QStringList>

#include <sys/types.h>

class Game;
struct Platform;

// The file's name, and the name under which a file that was read but refused is kept.
inline const QString kThePrefName = QStringLiteral("Quillgrove3Prefs");
inline const QString kRejectedPrefsName = QStringLiteral("Quillgrove3Prefs.rejected");

// Writes the record to the file, replacing it atomically (the old file stays whole until the
// new one is complete) and creating the folder when it is missing. The file's name may be a
// link (as dotfile managers make): the regular file it finally leads to is replaced, or created
// when missing, and the link stays a link. A new file is made as every new file of the
// player's, 0644 less what the player's umask takes away, so only its owner can write it; a file
// that is there keeps its permissions, and one the player made read-only is left as it is.
//
// Two copies of the game may run at once on the same file: the save takes a lock beside the file
// ("Quillgrove3Prefs.lock"), reads the file again, and the record's counters (program starts,
// games, wins, losses) become the file's plus what this copy added since it last read or wrote
// the file, so no start and no game of the other copy is lost; everything else is this copy's
// record. A lock whose copy has ended is taken at once. When a running copy holds it (its save
// may take long on a slow disk, or that copy is stopped), nothing waits here: the save is
// finished by a thread of its own once that copy is done (for as long as it runs, up to
// kHolderWaitMs; past that it goes on without the lock, and the merges of both saves keep what
// each wrote), with the record as it is then; saves asked for meanwhile are that one. Where no
// lock can be had and no running copy holds it (something that is not ours stands in its place)
// the save goes on without it. Just before the new file is put in place the save looks again:
// when something else has put a record there meanwhile, that record is read and merged in turn,
// a few times at most; a new file that was removed before it was put in place is written again.
// The record in memory takes the counters the merge added (and the statistics are redrawn when
// they changed). Something in the file's place that is not a whole record of this format is kept
// aside first, as the load does; when it cannot be, nothing is written.
//
// True when written, or left to finish once the other copy's save is done; false, after one
// alert sound (a save finished later sounds it when it fails), when there is no preferences
// folder, when the file cannot be created, when it is read-only, when something other than a
// regular file stands in its place (a folder, a device, a pipe, a link to one of them, a loop of
// links), which is left alone, when other saves kept replacing the file (or removing the new
// one) faster than this one could read it, when this run must not write over the file (it was
// refused at start and could not be kept aside, or it is no record and cannot be kept aside
// now), or when the new file cannot be written whole, flushed to the disk or put in the old
// one's place (a full, failing or read-only disk): the old file is then left exactly as it was
// and the game goes on.
bool savetheprefs(Game &game, Platform &platform);

// The same save, asked for while the game goes on (the Preferences dialog's Save, the phrase
// editors): nothing on the window's thread waits for the disk or for another copy. The record as
// it is now is written by a thread of its own (saves asked for before it is written are one more
// save of the record as it is then), and its outcome, the merged counters or the alert, is taken
// in when the window's thread next handles its events (or at quit).
void savetheprefsSoon(Game &game, Platform &platform);

// How long a save waits for a running copy that holds the lock before it goes on without it.
constexpr qint64 kHolderWaitMs = 5 * 60 * 1000;

// Whether a save of game's record waits for another copy's lock.
bool prefsSaveIsPending(const Game &game);
// Waits for that save (and the one asked for meanwhile) to be written, its counters taken into
// the record in memory: at quit, once no window is left, and in tests. False when one failed.
bool finishPrefsSaves(Game &game);

// The system calls through which the save writes, flushes and replaces the file, and the clock
// and the sleep of the wait for another copy's lock (a monotonic clock, in milliseconds). They
// stand in one place so that a full or failing disk, or another copy at any of these steps, can
// be tried on the save.
struct PrefsSaveCalls {
    ssize_t (*write)(int fd, const void *bytes, size_t size);
    int (*fsync)(int fd);
    int (*rename)(const char *from, const char *to);
    void (*pause)(int milliseconds);
    qint64 (*clock)();
};
PrefsSaveCalls &prefsSaveCalls();

// Loads the record from the file and checks it. True when a file was read and its record
// passed the check; otherwise false, with the record holding the defaults (and this copy of
// the game counting from nothing, for the merge of the save). Before anything is
// read, the temporary files an interrupted save can leave beside the file are removed from the
// preferences folder (only there: where a link leads is the player's own folder), and only while
// no other copy holds the lock, since one of them may be that copy's save in progress. A file
// that is refused (shorter than the record, or failing the check) or that cannot be read is
// first moved aside, beside itself (beside the file a link leads to), as "Quillgrove3Prefs.rejected" (replacing an older copy;
// the next free name of rejectedPrefsNames when something else has that name), so the player's
// statistics and phrases are never lost when the defaults are written. When it cannot be moved
// aside, the alert sounds once (once in all, with the check's) and nothing is written over it
// for the rest of the run (prefsFileIsKept). No failure of the load reaches the caller.
bool gettheprefs(Game &game, Platform &platform);

// True when the file could not be moved aside at start: this run never writes over it.
bool prefsFileIsKept(Platform &platform);

// The names under which a refused file named fileName is kept, in the order they are tried.
QStringList rejectedPrefsNames(const QString &fileName);
