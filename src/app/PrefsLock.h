#pragma once
// The lock beside the preferences file that two copies of the game saving at once take in turn.

#include <QString>

#include <sys/types.h>

// Taken when made, freed when it goes. A copy holding it keeps the lock's file locked (flock)
// for as long as it holds it, so a lock file that can be locked is held by no running copy,
// whatever its age and whichever machine made it, and is taken over at once. Where the disk keeps
// no locks (a network home without its lock service), the process the lock names decides: one of
// this machine that has ended is taken over; one of another machine cannot be told from a running
// one.
//
// The lock file reads as the locks older copies of the game write and read (Qt's QLockFile): the
// process, the program, the machine and its identities, a line each. It is made whole and locked
// under no name, then given its name in one step, so no copy ever finds it empty or unlocked.
//
// What stands in the lock's place and plainly is no lock of a running copy is cleared first: a
// file that no copy holds, or an empty folder. What cannot be a lock and is not ours to remove (a
// folder with things in it, a pipe, a link) stays, and no copy can take the lock there.
class PrefsLock {
public:
    enum class State {
        Held,         // this copy holds it
        Busy,         // a running copy holds it (its file is locked)
        Unavailable,  // not to be had, and held by no copy known to run: something that is no lock
                      // stands in its place, the folder takes no new file, or a copy's lock that
                      // cannot be judged (another machine's, on a disk that keeps no locks)
    };
    // A monotonic clock in milliseconds, and how the wait sleeps between two tries.
    using Clock = qint64 (*)();
    using Pause = void (*)(int milliseconds);
    static qint64 monotonicMs();

    // One try: no wait.
    explicit PrefsLock(const QString &path);
    // Tries again while a running copy holds it, until waitMs have passed on the clock. Never on
    // the window's thread.
    PrefsLock(const QString &path, qint64 waitMs, Clock clock, Pause pause);
    ~PrefsLock();
    PrefsLock(const PrefsLock &) = delete;
    PrefsLock &operator=(const PrefsLock &) = delete;

    State state() const { return m_state; }
    bool isLocked() const { return m_state == State::Held; }

    // The lines a lock of this process holds.
    static QByteArray contents();

private:
    State tryOnce();

    QString m_path;
    int m_fd = -1;
    dev_t m_device = 0;
    ino_t m_inode = 0;
    State m_state = State::Unavailable;
};
