#pragma once
// The lock beside the preferences file that two copies of the game saving at once take in turn.

#include <QLockFile>
#include <QString>

// Taken when made (waiting at most waitMs for a copy that holds it), freed when it goes. A lock
// that cannot be had does not stop the save: it goes on without it.
//
// What stands in the lock's place and plainly is no lock of a running copy is cleared first, so
// that it does not make every save wait: a file that no copy holds and that does not read as a
// lock (empty, or anything else), or an empty folder. A lock a copy left behind when it ended is
// cleared by the lock itself. What cannot be a lock and is not ours to remove (a folder with
// things in it, a pipe, a link) stays, and the save goes on at once without the lock.
class PrefsLock {
public:
    PrefsLock(const QString &path, int waitMs);
    bool isLocked() const { return m_lock.isLocked(); }

private:
    QLockFile m_lock;
};
