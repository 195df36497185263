#pragma once
// The preferences file "Quillgrove3Prefs" in the user's preferences folder: the 6,450-byte
// image of the preferences record and nothing else.

#include <QString>

class Game;
struct Platform;

// The file's name, and the name under which a file that was read but refused is kept.
inline const QString kThePrefName = QStringLiteral("Quillgrove3Prefs");
inline const QString kRejectedPrefsName = QStringLiteral("Quillgrove3Prefs.rejected");

// Writes the record to the file, replacing it atomically (the old file stays whole until the
// new one is complete) and creating the folder when it is missing. True when written; false,
// after one alert sound, when there is no preferences folder or the file cannot be created.
// A failure while writing or replacing the file throws IOException.
bool savetheprefs(Game &game, Platform &platform);

// Loads the record from the file and checks it. True when a file was read and its record
// passed the check; otherwise false, with the record holding the defaults. A file that was read
// but refused (shorter than the record, or failing the check) is first kept beside the file as
// "Quillgrove3Prefs.rejected", so the player's statistics and phrases are not lost when the
// defaults are written over it. No failure of the load reaches the caller.
bool gettheprefs(Game &game, Platform &platform);
