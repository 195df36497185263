#include "app/PrefsLock.h"

#include <QByteArray>
#include <QFile>
#include <QSysInfo>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A copy holding the lock wrote its process number on the lock's first line.
bool readsAsLock(const QByteArray &text)
{
    const qsizetype end = text.indexOf('\n');
    if (end <= 0)
        return false;
    bool number = false;
    const qint64 process = text.left(end).toLongLong(&number);
    return number && process > 0;
}

bool sameFile(const struct stat &a, const struct stat &b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Removes the file at path when no copy holds it and it does not read as a lock. A copy holds its
// lock file locked from the moment it makes it until it removes it (the way QLockFile does), so a
// file that can be locked here is held by no running copy on this machine. Where the disk cannot
// tell (locks not supported), or the file cannot be read, it is left to the lock's own wait.
void removeUnheldNonLock(const QByteArray &path, const struct stat &found)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat opened {};
    if (::fstat(fd, &opened) == 0 && sameFile(opened, found) && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        char text[256];
        ssize_t got = -1;
        do
            got = ::read(fd, text, sizeof text);
        while (got < 0 && errno == EINTR);
        struct stat now {};
        // Only the very file judged goes, never one a copy has just made in its place.
        if (got >= 0 && !readsAsLock(QByteArray(text, got)) && ::lstat(path.constData(), &now) == 0 &&
            sameFile(now, opened))
            ::unlink(path.constData());
    }
    ::close(fd);
}

// Clears what stands at path when it plainly is no lock. False when something stays there that
// no copy could ever take as its lock.
bool clearNonLock(const QString &lockPath)
{
    const QByteArray path = QFile::encodeName(lockPath);
    struct stat found {};
    if (::lstat(path.constData(), &found) != 0)
        return true;
    if (S_ISREG(found.st_mode)) {
        removeUnheldNonLock(path, found);
        return true;
    }
    if (S_ISDIR(found.st_mode))
        return ::rmdir(path.constData()) == 0;  // only an empty folder goes
    return false;
}

// Whether a running copy may still hold the lock at path that could not be taken. A running
// copy keeps its lock's file locked, so what decides is whether it is locked; where the disk
// keeps no locks (a network home without its lock service), a lock that names a process of this
// machine counts as held while that process runs.
bool holderIsRunning(const QLockFile &lock, const QString &lockPath)
{
    const int fd = ::open(QFile::encodeName(lockPath).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;  // gone meanwhile
    const int locked = ::flock(fd, LOCK_SH | LOCK_NB);
    const int error = errno;
    ::close(fd);
    if (locked == 0)
        return false;
    if (error == EWOULDBLOCK || error == EINTR)
        return true;
    qint64 process = 0;
    QString machine;
    return lock.getLockInfo(&process, &machine, nullptr) && machine == QSysInfo::machineHostName() &&
           (::kill(pid_t(process), 0) == 0 || errno != ESRCH);
}

} // namespace

PrefsLock::PrefsLock(const QString &path, int waitMs, Pause pause) : m_lock(path)
{
    if (!clearNonLock(path))
        return;
    // Short pauses, so that the lock is had soon after the other copy frees it.
    constexpr int kPauseMs = 20;
    for (int waited = 0;; waited += kPauseMs) {
        // A lock whose copy has ended is taken over within the try.
        if (m_lock.tryLock(0)) {
            m_state = State::Held;
            return;
        }
        if (m_lock.error() != QLockFile::LockFailedError)
            return;  // the folder takes no new file (read-only, full)
        if (waited >= waitMs) {
            // A lock that no running copy holds and that the lock itself does not take over (a
            // copy on another machine that has ended, or one on a disk that keeps no locks) is
            // no copy's save in progress: the save goes on without it, as where none can be had.
            if (holderIsRunning(m_lock, path))
                m_state = State::Busy;
            return;
        }
        if (pause)
            pause(kPauseMs);
        else
            QThread::msleep(kPauseMs);
    }
}
