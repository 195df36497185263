#pragma once
// Everything a test program puts in the temporary folder goes into one folder of its own,
// "<program>-XXXXXX", which is removed when the program ends, however it ends: returning from
// main, exit(), _exit() (as the game's sound stream ends the process), an abort or a signal,
// even SIGKILL. The folder is made before main and becomes the program's TMPDIR, so every
// QTemporaryDir and QTemporaryFile of the program, and every program it starts, lands in it.
// A small process started with it removes it once the test program has gone.

#include <QString>

namespace testtemporary {

// The program's own temporary folder (the system's temporary folder when it cannot be made).
const QString &programFolder();

} // namespace testtemporary
