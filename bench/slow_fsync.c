/* A slow disk for the game's saves, put in front of a program with LD_PRELOAD: every fsync and
 * fdatasync first sleeps between QG_FSYNC_MIN_MS and QG_FSYNC_MAX_MS milliseconds (500 and 2000
 * when unset), as on a busy network home or a failing USB stick, then flushes as usual.
 *
 * With QG_STOP_BEFORE_RENAME set to a file's path, the first rename of a file whose name holds
 * ".saving-" (the game putting its new record in place) first appends the process number to that
 * file and stops the process (SIGSTOP), so that whoever watches that file can let it go on
 * (SIGCONT) when it chooses: a copy of the game stopped between its last look at the record and
 * its rename.
 *
 * Built by bench/CMakeLists.txt as build/bench/libslow_fsync.so; used by bench/two_copies.sh. */

#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static long setting(const char *name, long fallback)
{
    const char *text = getenv(name);
    if (!text || !*text)
        return fallback;
    char *end = NULL;
    const long value = strtol(text, &end, 10);
    return *end == '\0' && value >= 0 ? value : fallback;
}

static void slowly(void)
{
    static __thread unsigned seed;
    if (seed == 0)
        seed = (unsigned)getpid() ^ (unsigned)time(NULL) ^ (unsigned)(size_t)&seed;
    const long low = setting("QG_FSYNC_MIN_MS", 500);
    long high = setting("QG_FSYNC_MAX_MS", 2000);
    if (high < low)
        high = low;
    const long ms = low + (high > low ? (long)(rand_r(&seed) % (unsigned)(high - low + 1)) : 0);
    struct timespec left = {ms / 1000, (ms % 1000) * 1000000L};
    const int saved = errno;
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
    errno = saved;
}

int fsync(int fd)
{
    static int (*real)(int);
    if (!real)
        real = (int (*)(int))dlsym(RTLD_NEXT, "fsync");
    slowly();
    return real(fd);
}

int fdatasync(int fd)
{
    static int (*real)(int);
    if (!real)
        real = (int (*)(int))dlsym(RTLD_NEXT, "fdatasync");
    slowly();
    return real(fd);
}

int rename(const char *from, const char *to)
{
    static int (*real)(const char *, const char *);
    static int stopped;
    if (!real)
        real = (int (*)(const char *, const char *))dlsym(RTLD_NEXT, "rename");
    const char *mark = getenv("QG_STOP_BEFORE_RENAME");
    if (mark && *mark && !stopped && from && strstr(from, ".saving-")) {
        stopped = 1;
        /* Stopped only when the watcher can know it, so it is never left stopped. */
        int told = 0;
        const int fd = open(mark, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
        if (fd >= 0) {
            char line[32];
            const int n = snprintf(line, sizeof line, "%ld\n", (long)getpid());
            told = write(fd, line, (size_t)n) == n;
            close(fd);
        }
        if (told)
            raise(SIGSTOP);
    }
    return real(from, to);
}
