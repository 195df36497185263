#include "support/TemporaryFolder.h"

#include <QByteArray>
#include <QFile>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

extern char **environ;

namespace testtemporary {

namespace {

// Starts the process that removes folder once this one has gone: it reads its standard input,
// the reading end of a pipe whose only writing end this process holds (closed in every program
// it starts), until the end of it, which comes when this process ends, however it ends. It has a
// session of its own, so a Ctrl+C at the terminal does not stop it before its work.
bool startRemover(const QByteArray &folder)
{
    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_adddup2(&actions, pipe[0], 0);
    ::posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    ::posix_spawn_file_actions_adddup2(&actions, 1, 2);
    ::posix_spawnattr_init(&attributes);
    sigset_t none;
    sigset_t usual;
    sigemptyset(&none);
    sigemptyset(&usual);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE})
        sigaddset(&usual, signal);
    ::posix_spawnattr_setsigmask(&attributes, &none);
    ::posix_spawnattr_setsigdefault(&attributes, &usual);
    ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    const char *arguments[] = {"sh", "-c", "cat >/dev/null; exec rm -rf -- \"$0\"", folder.constData(), nullptr};
    pid_t remover = 0;
    const bool started = ::posix_spawn(&remover, "/bin/sh", &actions, &attributes, const_cast<char **>(arguments),
                                       environ) == 0;
    ::posix_spawnattr_destroy(&attributes);
    ::posix_spawn_file_actions_destroy(&actions);
    ::close(pipe[0]);
    if (!started)
        ::close(pipe[1]);
    // The writing end stays open, unused, until the process ends.
    return started;
}

QString makeProgramFolder()
{
    const char *given = std::getenv("TMPDIR");
    const QByteArray system = given && *given ? given : "/tmp";
    QByteArray folder = system + '/' + program_invocation_short_name + "-XXXXXX";
    if (!::mkdtemp(folder.data()))
        return QFile::decodeName(system);
    char real[PATH_MAX];
    if (::realpath(folder.constData(), real))
        folder = real;
    // The rows a test runs as an unprivileged user reach their own folders through this one.
    ::chmod(folder.constData(), 0755);
    if (!startRemover(folder)) {
        ::rmdir(folder.constData());
        return QFile::decodeName(system);
    }
    ::setenv("TMPDIR", folder.constData(), 1);
    return QFile::decodeName(folder);
}

// Made before main, while the program has a single thread.
[[maybe_unused]] const QString &kMadeAtStart = programFolder();

} // namespace

const QString &programFolder()
{
    static const QString folder = makeProgramFolder();
    return folder;
}

} // namespace testtemporary
