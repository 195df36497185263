#pragma once
// The lock beside the preferences file that two copies of the game saving at once take in turn.

#include <QLockFile>
#include <QString>

// Taken when made, freed when it goes. A copy holding it is running for as long as its process
// runs: the lock names that process and its machine, and the copy keeps the lock's file locked
// while it holds it. A lock whose copy has ended (closed, killed, or its machine restarted since)
// is taken at once.
//
// What stands in the lock's place and plainly is no lock of a running copy is cleared first, so
// that it does not make every save wait: a file that no copy holds and that does not read as a
// lock (empty, or anything else), or an empty folder. What cannot be a lock and is not ours to
// remove (a folder with things in it, a pipe, a link) stays, and no copy can take the lock there.
class PrefsLock {
public:
    enum class State {
        Held,         // this copy holds it
        Busy,         // a running copy held it through the whole wait
        Unavailable,  // not to be had, and held by no running copy: something that is no lock
                      // stands in its place, the folder takes no new file, or a lock that cannot
                      // be taken over stays (a copy on another machine ended in the last 30 s)
    };
    // How the wait sleeps between two tries.
    using Pause = void (*)(int milliseconds);

    // Waits for a running copy to free the lock for at most about waitMs (in pauses; none with
    // 0), then gives up.
    PrefsLock(const QString &path, int waitMs, Pause pause = nullptr);
    State state() const { return m_state; }
    bool isLocked() const { return m_state == State::Held; }

private:
    QLockFile m_lock;
    State m_state = State::Unavailable;
};
