#pragma once
// Two copies of the game in one test program, sharing a preferences folder, and the steps of a
// save at which a test lets the other copy (or another program) act: the flush to the disk, the
// rename that puts the new record in place, and the wait for the other copy's lock; the player's
// record with copies started on it, and its counts at a glance.

#include "app/PrefsFile.h"
#include "app/StartUp.h"
#include "support/TestFiles.h"
#include "support/TestResources.h"
#include "support/WindowFixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

#include <QThread>

#include <atomic>
#include <fcntl.h>
#include <sys/stat.h>
#include <functional>
#include <vector>
#include <memory>
#include <utility>

// How a test shows the counts of a record: starts, games, wins, losses.
inline char *toString(const PrefsCounters &c)
{
    return QTest::toString(QStringLiteral("%1 starts, %2 games, %3 wins, %4 losses")
                               .arg(c.programstarts)
                               .arg(c.totalgames)
                               .arg(c.totalwins)
                               .arg(c.totallosses));
}

namespace twocopies {

inline QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// One copy of the game, started on a preferences folder it shares with others. The pictures and
// sounds are those of a WindowFixture that lives longer than the copies (a new fixture would
// start the catalogue afresh under the other copy's feet).
struct Copy {
    explicit Copy(const QString &preferences)
    {
        platform.preferences = preferences;
        platform.documents = QDir(documents.path()).filePath(QStringLiteral("Documents"));
        platform.resources = testresources::catalogueFolder();
        window = std::make_unique<Window1>(platform.ports());
        window->Event_Open();
        applicationOpen(*window, platform.ports());
    }
    Window1 &w() { return *window; }

    // Plays the current game to its end: every letter of the word, or only misses.
    void play(bool win)
    {
        QSet<qint64> inWord;
        for (const char32_t c : w().theword.toUcs4())
            if (const qint64 k = Game::letterIndexOf(c); k >= 0)
                inWord.insert(k);
        for (qint64 k = 0; k < 26 && !w().ClickToContinueFlag; ++k)
            if (inWord.contains(k) == win)
                w().doguess(k + 1);
        QVERIFY(w().ClickToContinueFlag);
        QCOMPARE(w().facestate, win ? qint64(1) : qint64(-1));
        w().newgame();
    }
    bool save() { return savetheprefs(w(), platform.ports()); }
    int beeps() const { return log.count(QStringLiteral("beep")); }

    EventLog log;
    FakePlatform platform{log};
    QTemporaryDir documents;
    std::unique_ptr<Window1> window;
};

// The preferences folder that the copies of one test share, beside the pictures and sounds of a
// WindowFixture that outlives them.
struct SharedFolder {
    WindowFixture catalogue;
    QTemporaryDir home;
    const QString preferences = QDir(home.path()).filePath(QStringLiteral("config"));
    const QString path = QDir(preferences).filePath(kThePrefName);  // the record's

    // The record of a player who has started 41 times and played 41 games.
    bool holdPlayersRecord() const { return testfiles::writeFile(path, playersRecord()); }
};

// While this lives, a save's flush to the disk first lets `landing` happen: what reaches the
// record between that save's merge and its rename, as when its disk is slow and the other copy
// stops waiting for the lock. Only the first flush does, or every flush with `every`; never the
// flush of a save made by `landing` itself.
class SlowFlush {
public:
    explicit SlowFlush(std::function<void()> landing, bool every = false) : m_saved(prefsSaveCalls())
    {
        s_landing = std::move(landing);
        s_every = every;
        s_landed = 0;
        prefsSaveCalls().fsync = [](int fd) {
            if (!s_busy && (s_every || s_landed == 0)) {
                s_busy = true;
                ++s_landed;
                s_landing();
                s_busy = false;
            }
            return ::fsync(fd);
        };
    }
    ~SlowFlush()
    {
        prefsSaveCalls() = m_saved;
        s_landing = nullptr;
    }
    int landed() const { return s_landed; }

private:
    static inline std::function<void()> s_landing;
    // Read by a save finished on a thread of its own as well.
    static inline std::atomic<bool> s_every = false;
    static inline std::atomic<bool> s_busy = false;
    static inline std::atomic<int> s_landed = 0;
    PrefsSaveCalls m_saved;
};

// While this lives, a save's rename first lets `meanwhile` happen: its copy stopped between its
// last look at the record and putting its own in place. Only the first rename does.
class HeldRename {
public:
    explicit HeldRename(std::function<void()> meanwhile) : m_saved(prefsSaveCalls())
    {
        s_meanwhile = std::move(meanwhile);
        prefsSaveCalls().rename = [](const char *from, const char *to) {
            if (s_meanwhile) {
                const auto meanwhile = std::exchange(s_meanwhile, nullptr);
                meanwhile();
            }
            return ::rename(from, to);
        };
    }
    ~HeldRename()
    {
        prefsSaveCalls() = m_saved;
        s_meanwhile = nullptr;
    }

private:
    static inline std::function<void()> s_meanwhile;
    PrefsSaveCalls m_saved;
};

// While this lives, a save waiting for another copy's lock (on a thread of its own) reads the
// clock this sets and barely sleeps: each pause moves the clock on by `step` milliseconds (none:
// the wait never reaches its bound, however long the other copy takes). Its pauses are counted.
class LockWait {
public:
    explicit LockWait(qint64 step = 0) : m_saved(prefsSaveCalls())
    {
        s_step = step;
        s_now = 0;
        s_pauses = 0;
        prefsSaveCalls().pause = [](int) {
            s_now += s_step;
            ++s_pauses;
            QThread::usleep(200);
        };
        prefsSaveCalls().clock = [] { return qint64(s_now); };
    }
    ~LockWait() { prefsSaveCalls() = m_saved; }
    int pauses() const { return s_pauses; }

private:
    static inline std::atomic<qint64> s_step = 0;
    static inline std::atomic<qint64> s_now = 0;
    static inline std::atomic<int> s_pauses = 0;
    PrefsSaveCalls m_saved;
};

// The counts of a record, compared at once: starts, games, wins, losses.
inline PrefsCounters counts(int starts, int games, int wins, int losses) { return {starts, games, wins, losses}; }
inline PrefsCounters storedCounts(const QString &path) { return recordIn(path).counters(); }

// The player's record (41 starts and 41 games: 30 won, 11 lost) in a folder of its own, and the
// copies of the game started on it, in the order asked for.
struct PlayersHome : SharedFolder {
    explicit PlayersHome(int copies)
    {
        if (!holdPlayersRecord())
            return;
        for (int i = 0; i < copies; ++i)
            started.push_back(std::make_unique<Copy>(preferences));
    }
    bool ready() const { return !started.empty() || QFile::exists(path); }
    Copy &copy(int i) { return *started.at(std::size_t(i)); }
    Copy &first() { return copy(0); }
    Copy &second() { return copy(1); }

    std::vector<std::unique_ptr<Copy>> started;
};

// The new records being written beside the record (a save's, before its rename).
inline QStringList savesIn(const QString &folder)
{
    return QDir(folder).entryList({kThePrefName + QStringLiteral(".saving-*")}, QDir::Files | QDir::Hidden);
}

// Writes bytes into the file at path in place (the same file, as an editor may), not by rename.
inline bool writeInPlace(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The number of a process that has ended.
inline qint64 endedProcess()
{
    QProcess ended;
    ended.start(QStringLiteral("true"), {});
    if (!ended.waitForStarted())
        return 0;
    const qint64 pid = ended.processId();
    ended.waitForFinished();
    return pid;
}

// The lock a copy of the game on this machine left behind when it ended (killed in its save).
inline QByteArray lockOfEndedCopy()
{
    const qint64 pid = endedProcess();
    if (pid <= 0)
        return {};
    return QByteArray::number(pid) + "\nquillgrove\n" + QSysInfo::machineHostName().toUtf8() + '\n' +
           QSysInfo::machineUniqueId() + '\n' + QSysInfo::bootUniqueId() + '\n';
}

// The lock a copy of the game on another machine left behind when it ended.
inline QByteArray lockOfAnotherMachine()
{
    return "4242\nquillgrove\nelsewhere.example\n0123456789abcdef\nfedcba9876543210\n";
}

// Sets the file's times back by the seconds given, as if it had been made that long ago.
inline bool ageBy(const QString &path, int seconds)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    const timespec then{info.st_mtim.tv_sec - seconds, info.st_mtim.tv_nsec};
    const timespec times[2]{then, then};
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW) == 0;
}

} // namespace twocopies
