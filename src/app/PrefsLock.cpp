#include "app/PrefsLock.h"

#include <QByteArray>
#include <QFile>
#include <QLockFile>
#include <QSysInfo>
#include <QThread>

#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// How long the wait sleeps between two tries: the lock is had soon after the other copy frees it,
// and a try costs an open and a lock, never a write.
constexpr int kPauseMs = 25;

bool sameFile(const struct stat &a, const struct stat &b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

int openToJudge(const QByteArray &path)
{
    return ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

// Whether the file at path is still the one open as fd.
bool stillThere(const QByteArray &path, int fd)
{
    struct stat opened {}, now {};
    return ::fstat(fd, &opened) == 0 && ::lstat(path.constData(), &now) == 0 && sameFile(opened, now);
}

// Whether a running copy holds the lock file open as fd, which this copy could not make. A running
// copy keeps its lock's file locked, so what decides is whether it is locked. Where the disk keeps
// no locks, a lock that names a process of this machine counts as held while that process runs,
// and one of another machine cannot be told from a running one.
enum class Holder { Running, Gone, Unknown };
Holder holderIsRunning(int fd, const QString &lockPath)
{
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
        return Holder::Gone;  // locked now by this copy, until fd is closed
    if (errno == EWOULDBLOCK || errno == EINTR)
        return Holder::Running;
    qint64 process = 0;
    QString machine;
    // False also for the lock of a machine that has restarted since it was made.
    if (!QLockFile(lockPath).getLockInfo(&process, &machine, nullptr))
        return Holder::Gone;
    if (!machine.isEmpty() && machine != QSysInfo::machineHostName())
        return Holder::Unknown;
    return process > 0 && (::kill(pid_t(process), 0) == 0 || errno != ESRCH) ? Holder::Running : Holder::Gone;
}

// Clears what stands at path when it is held by no running copy: a file whose copy has gone (or
// that no copy ever held: empty, or anything else), or an empty folder. Only the very file judged
// goes, never one a copy has just made in its place. Busy when a running copy holds it;
// Unavailable when something stays there that no copy could ever take, or a lock that cannot be
// judged; Held when the place is free (nothing there, or cleared).
PrefsLock::State clearUnheld(const QString &lockPath)
{
    const QByteArray path = QFile::encodeName(lockPath);
    struct stat found {};
    if (::lstat(path.constData(), &found) != 0)
        return PrefsLock::State::Held;
    if (S_ISDIR(found.st_mode))
        return ::rmdir(path.constData()) == 0 ? PrefsLock::State::Held : PrefsLock::State::Unavailable;
    if (!S_ISREG(found.st_mode))
        return PrefsLock::State::Unavailable;
    const int fd = openToJudge(path);
    if (fd < 0)
        return errno == ENOENT ? PrefsLock::State::Held : PrefsLock::State::Unavailable;
    PrefsLock::State state = PrefsLock::State::Held;
    struct stat opened {};
    if (::fstat(fd, &opened) == 0 && sameFile(opened, found)) {
        switch (holderIsRunning(fd, lockPath)) {
        case Holder::Running: state = PrefsLock::State::Busy; break;
        case Holder::Unknown: state = PrefsLock::State::Unavailable; break;
        case Holder::Gone:
            // While this copy has the file locked, no copy that judges it as well removes it.
            if (stillThere(path, fd))
                ::unlink(path.constData());
            break;
        }
    }
    ::close(fd);
    return state;
}

QByteArray processName()
{
    char exe[PATH_MAX];
    const ssize_t size = ::readlink("/proc/self/exe", exe, sizeof exe);
    if (size <= 0 || size >= ssize_t(sizeof exe))
        return {};
    QByteArray name(exe, size);
    if (name.endsWith(" (deleted)"))
        name.chop(10);
    return name.mid(name.lastIndexOf('/') + 1);
}

bool writeWhole(int fd, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n > 0)
            done += n;
        else if (n == 0 || errno != EINTR)
            return false;
    }
    return true;
}

// Makes the lock file at path, whole and locked: under no name first (where the disk allows it),
// so that it appears under its name with its lines and its lock at once. The descriptor, or -1
// with errno (EEXIST: a lock is there).
int makeLock(const QByteArray &path, const QByteArray &folder)
{
    const QByteArray lines = PrefsLock::contents();
    int fd = ::open(folder.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
    if (fd >= 0) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && writeWhole(fd, lines)) {
            char self[64];
            std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
            if (::linkat(AT_FDCWD, self, AT_FDCWD, path.constData(), AT_SYMLINK_FOLLOW) == 0)
                return fd;
            if (errno == EEXIST) {
                ::close(fd);
                errno = EEXIST;
                return -1;
            }
        }
        ::close(fd);
    }
    // A disk that makes no file without a name: made under its name, then locked and written.
    fd = ::open(path.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0)
        return -1;
    ::flock(fd, LOCK_EX | LOCK_NB);  // a disk without locks: the lines name this process
    if (!writeWhole(fd, lines)) {
        const int error = errno;
        ::unlink(path.constData());
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

} // namespace

qint64 PrefsLock::monotonicMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

QByteArray PrefsLock::contents()
{
    return QByteArray::number(qint64(::getpid())) + '\n' + processName() + '\n' +
           QSysInfo::machineHostName().toUtf8() + '\n' + QSysInfo::machineUniqueId() + '\n' +
           QSysInfo::bootUniqueId() + '\n';
}

PrefsLock::PrefsLock(const QString &path) : m_path(path) { m_state = tryOnce(); }

PrefsLock::PrefsLock(const QString &path, qint64 waitMs, Clock clock, Pause pause) : m_path(path)
{
    const qint64 until = clock() + waitMs;
    for (;;) {
        m_state = tryOnce();
        if (m_state != State::Busy || clock() >= until)
            return;
        if (pause)
            pause(kPauseMs);
        else
            QThread::msleep(kPauseMs);
    }
}

PrefsLock::~PrefsLock()
{
    if (m_fd < 0)
        return;
    // Removed while still locked, so no other copy takes it over in between; only the file this
    // copy made.
    const QByteArray path = QFile::encodeName(m_path);
    struct stat now {};
    if (::lstat(path.constData(), &now) == 0 && now.st_dev == m_device && now.st_ino == m_inode)
        ::unlink(path.constData());
    ::close(m_fd);
}

PrefsLock::State PrefsLock::tryOnce()
{
    const QByteArray path = QFile::encodeName(m_path);
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : path.left(slash);
    // A lock made and freed by another copy between two looks is looked at again; a few times.
    for (int tries = 0; tries < 4; ++tries) {
        const State place = clearUnheld(m_path);
        if (place != State::Held)
            return place;
        const int fd = makeLock(path, folder);
        if (fd >= 0) {
            struct stat made {};
            ::fstat(fd, &made);
            m_fd = fd;
            m_device = made.st_dev;
            m_inode = made.st_ino;
            // What older copies left beside the lock while they judged it: no copy holds it now.
            clearUnheld(m_path + QStringLiteral(".rmlock"));
            return State::Held;
        }
        if (errno != EEXIST)
            return State::Unavailable;  // the folder takes no new file (read-only, full)
    }
    return State::Busy;
}
