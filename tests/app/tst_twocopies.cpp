// Two copies of the game running at once on the same preferences file: every game either of
// them finishes, and every start, stays counted whichever saves or closes first, while the
// settings, phrases and frame are those of the copy that saved last. A file that is not a
// record of the game's is kept aside before a save writes over it.

#include "app/PrefsFile.h"
#include "app/PrefsLock.h"
#include "app/StartUp.h"
#include "support/GameFixture.h"
#include "support/TestResources.h"
#include "support/TestFiles.h"
#include "support/WindowFixture.h"

#include <QDir>
#include <QLockFile>
#include <QProcess>
#include <QSet>
#include <QSysInfo>
#include <QTest>

#include <cerrno>
#include <functional>
#include <optional>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace testfiles;

namespace {

QStringList filesIn(const QString &folder)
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
    bool holdPlayersRecord() const { return writeFile(path, playersRecord()); }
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
    static inline bool s_every = false;
    static inline bool s_busy = false;
    static inline int s_landed = 0;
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

// While this lives, a save waiting for another copy's lock does not sleep: its pauses are
// counted, and the first lets `atFirst` happen (what the other copy does meanwhile).
class LockWait {
public:
    explicit LockWait(std::function<void()> atFirst = nullptr) : m_saved(prefsSaveCalls())
    {
        s_atFirst = std::move(atFirst);
        s_pauses = 0;
        prefsSaveCalls().pause = [](int) {
            if (s_pauses++ == 0 && s_atFirst)
                s_atFirst();
        };
    }
    ~LockWait()
    {
        prefsSaveCalls() = m_saved;
        s_atFirst = nullptr;
    }
    int pauses() const { return s_pauses; }

private:
    static inline std::function<void()> s_atFirst;
    static inline int s_pauses = 0;
    PrefsSaveCalls m_saved;
};

// The new records being written beside the record (a save's, before its rename).
QStringList savesIn(const QString &folder)
{
    return QDir(folder).entryList({kThePrefName + QStringLiteral(".saving-*")}, QDir::Files | QDir::Hidden);
}

// Writes bytes into the file at path in place (the same file, as an editor may), not by rename.
bool writeInPlace(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The number of a process that has ended.
qint64 endedProcess()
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
QByteArray lockOfEndedCopy()
{
    const qint64 pid = endedProcess();
    if (pid <= 0)
        return {};
    return QByteArray::number(pid) + "\nquillgrove\n" + QSysInfo::machineHostName().toUtf8() + '\n' +
           QSysInfo::machineUniqueId() + '\n' + QSysInfo::bootUniqueId() + '\n';
}

} // namespace

class TestTwoCopies : public QObject {
    Q_OBJECT

private slots:
    // The first copy wins a game, the second loses one; each then changes a setting. They may
    // also save on the way (the Preferences dialog's Save) before they close.
    void everyGameOfBothCopiesIsCounted_data()
    {
        QTest::addColumn<bool>("firstClosesFirst");
        QTest::addColumn<bool>("savedOnTheWay");
        QTest::newRow("first started, first closed") << true << false;
        QTest::newRow("first started, last closed") << false << false;
        QTest::newRow("saved on the way, first closed first") << true << true;
        QTest::newRow("saved on the way, first closed last") << false << true;
    }
    void everyGameOfBothCopiesIsCounted()
    {
        QFETCH(bool, firstClosesFirst);
        QFETCH(bool, savedOnTheWay);
        SharedFolder folder;
        const QString &preferences = folder.preferences;
        QVERIFY(writeFile(QDir(preferences).filePath(kThePrefName), playersRecord()));

        Copy first(preferences);
        Copy second(preferences);  // it too reads 41 starts
        first.play(true);
        second.play(false);
        first.w().ps.maxguesses = 10;
        second.w().ps.maxguesses = 8;
        first.w().ps.setWinphrases(0, QStringLiteral("First!"));
        second.w().ps.setWinphrases(0, QStringLiteral("Second!"));
        if (savedOnTheWay) {
            QVERIFY(second.save());
            QVERIFY(first.save());
            first.play(true);  // one more game after the save
        }
        Copy &closesFirst = firstClosesFirst ? first : second;
        Copy &closesLast = firstClosesFirst ? second : first;
        closesFirst.w().close();
        closesLast.w().close();

        const QString path = QDir(preferences).filePath(kThePrefName);
        const int firstsGames = savedOnTheWay ? 2 : 1;
        ThePrefsStruct stored = recordIn(path);
        QCOMPARE(stored.programstarts, 43);
        QCOMPARE(stored.totalgames, 42 + firstsGames);
        QCOMPARE(stored.totalwins, 30 + firstsGames);
        QCOMPARE(stored.totallosses, 12);
        // Everything else is the record of the copy that closed last, which shows the whole count.
        QCOMPARE(stored.maxguesses, firstClosesFirst ? 8 : 10);
        QCOMPARE(stored.winphrases(0), firstClosesFirst ? QStringLiteral("Second!") : QStringLiteral("First!"));
        QCOMPARE(closesLast.w().ps, stored);
        // Nothing but the record is left in the folder (the lock has gone).
        QCOMPARE(filesIn(preferences), QStringList{kThePrefName});

        // Saving again, with nothing new to count, counts nothing twice.
        QVERIFY(closesFirst.save());
        QVERIFY(closesLast.save());
        QVERIFY(closesFirst.save());
        QCOMPARE(recordIn(path).counters(), stored.counters());

        // The next start reads the record as it is and counts itself.
        Copy next(preferences);
        QCOMPARE(next.beeps(), 0);
        QCOMPARE(next.w().ps.programstarts, 44);
        QCOMPARE(next.w().ps.totalgames, 42 + firstsGames);
    }

    // Two copies started together for the first time: the first makes the record, the second
    // reads it; both starts and both games count.
    void twoFirstStartsAtOnce()
    {
        SharedFolder folder;
        const QString &preferences = folder.preferences;
        Copy first(preferences);
        Copy second(preferences);
        first.play(true);
        second.play(true);
        first.w().close();
        second.w().close();
        const ThePrefsStruct stored = recordIn(QDir(preferences).filePath(kThePrefName));
        QCOMPARE(stored.programstarts, 2);
        QCOMPARE(stored.totalgames, 2);
        QCOMPARE(stored.totalwins, 2);
    }

    // The first copy could not write its record at the start (the disk was full for a moment);
    // the second then made one. What the first copy counts is added to it.
    void aCopyWhoseFirstWriteFailedAddsToTheOthersRecord()
    {
        SharedFolder folder;
        const QString &preferences = folder.preferences;
        const PrefsSaveCalls working = prefsSaveCalls();
        prefsSaveCalls().rename = [](const char *, const char *) {
            errno = ENOSPC;
            return -1;
        };
        Copy first(preferences);
        prefsSaveCalls() = working;
        QCOMPARE(first.beeps(), 2);
        QVERIFY(!QFile::exists(QDir(preferences).filePath(kThePrefName)));
        Copy second(preferences);
        second.play(true);
        second.w().close();
        first.play(false);
        first.w().close();
        const ThePrefsStruct stored = recordIn(QDir(preferences).filePath(kThePrefName));
        QCOMPARE(stored.programstarts, 2);
        QCOMPARE(stored.totalgames, 2);
        QCOMPARE(stored.totalwins, 1);
        QCOMPARE(stored.totallosses, 1);
    }

    // Reset Cumulative Statistics in one copy takes away what that copy had counted; the games
    // the other copy finishes still count, and the counts never fall below nothing.
    void aResetInOneCopy_data()
    {
        QTest::addColumn<bool>("bothReset");
        QTest::addColumn<int>("games");
        QTest::addColumn<int>("starts");
        QTest::newRow("the other plays on") << false << 1 << 1;
        QTest::newRow("both reset") << true << 0 << 0;
    }
    void aResetInOneCopy()
    {
        QFETCH(bool, bothReset);
        QFETCH(int, games);
        QFETCH(int, starts);
        SharedFolder folder;
        const QString &preferences = folder.preferences;
        QVERIFY(writeFile(QDir(preferences).filePath(kThePrefName), playersRecord()));
        Copy first(preferences);
        Copy second(preferences);
        second.play(true);
        for (Copy *copy : {&first, bothReset ? &second : nullptr}) {
            if (!copy)
                continue;
            copy->platform.queueAnswer(MessagePort::Answer::Yes);
            QVERIFY(copy->w()._ResetCumulativeItem_Action());
            QCOMPARE(copy->w().ps.totalgames, 0);
        }
        first.w().close();
        second.w().close();
        const ThePrefsStruct stored = recordIn(QDir(preferences).filePath(kThePrefName));
        QCOMPARE(stored.totalgames, games);
        QCOMPARE(stored.totalwins, games);
        QCOMPARE(stored.totallosses, 0);
        QCOMPARE(stored.programstarts, starts);
        Copy next(preferences);
        QCOMPARE(next.beeps(), 0);  // the record passes its check
        QCOMPARE(next.w().ps.totalgames, games);
    }

    // What stands in the record's place when a copy saves is not a record of the game's
    // (another program wrote it, or a player): it is kept aside first, as at the start.
    void somethingElseInTheRecordsPlaceIsKeptAside_data()
    {
        QTest::addColumn<QByteArray>("found");
        QTest::newRow("a text") << QByteArray("not a record\n");
        QTest::newRow("part of a record") << playersRecord().left(4000);
        QTest::newRow("an empty file") << QByteArray();
        QByteArray otherFormat = playersRecord();
        otherFormat[0] = 0x2D;  // the format mark 301
        QTest::newRow("a record of another format") << otherFormat;
    }
    void somethingElseInTheRecordsPlaceIsKeptAside()
    {
        QFETCH(QByteArray, found);
        SharedFolder folder;
        const QString &preferences = folder.preferences;
        const QString &path = folder.path;
        QVERIFY(folder.holdPlayersRecord());
        Copy copy(preferences);
        copy.play(true);
        QVERIFY(writeFile(path, found));
        copy.w().close();
        QCOMPARE(copy.beeps(), 0);
        QVERIFY(QFile::exists(QDir(preferences).filePath(kRejectedPrefsName)));
        QCOMPARE(readFile(QDir(preferences).filePath(kRejectedPrefsName)), found);
        QCOMPARE(recordIn(path).totalgames, 42);  // this copy's record
    }

    void somethingElseThatCannotBeKeptAsideIsNotWrittenOver()
    {
        SharedFolder folder;
        const QString &preferences = folder.preferences;
        const QString &path = folder.path;
        QVERIFY(folder.holdPlayersRecord());
        Copy copy(preferences);
        for (const QString &name : rejectedPrefsNames(kThePrefName))
            QVERIFY(QDir().mkpath(QDir(preferences).filePath(name)));
        QVERIFY(writeFile(path, "not a record\n"));
        QVERIFY(!copy.save());
        QCOMPARE(copy.beeps(), 1);
        QCOMPARE(readFile(path), QByteArray("not a record\n"));
    }

    // The other copy holds the lock (it is saving): a save waits for it, however long its save
    // takes on a slow disk, then reads what it wrote. A copy that keeps the lock past the wait
    // (stopped, or on a disk that hangs) may still put its record in place: the save is given up
    // with an alert rather than write over it, and the next one counts everything. The lock of a
    // copy that has ended is taken at once; one that cannot be taken (a copy on another machine,
    // ended a moment ago) holds the save up for the wait only.
    void aSaveWaitsForTheCopyHoldingTheLock_data()
    {
        QTest::addColumn<QString>("holder");
        QTest::newRow("a running copy, which frees it") << "frees";
        QTest::newRow("a running copy, which keeps it") << "keeps";
        QTest::newRow("a copy that has ended") << "ended";
        QTest::newRow("a copy on another machine that has ended") << "elsewhere";
    }
    void aSaveWaitsForTheCopyHoldingTheLock()
    {
        QFETCH(QString, holder);
        SharedFolder folder;
        const QString &preferences = folder.preferences;
        const QString &path = folder.path;
        QVERIFY(folder.holdPlayersRecord());
        Copy copy(preferences);
        copy.play(false);
        const QString lockPath = path + QStringLiteral(".lock");
        QLockFile other(lockPath);
        if (holder == QLatin1String("ended")) {
            const QByteArray lock = lockOfEndedCopy();
            QVERIFY(!lock.isEmpty());
            QVERIFY(writeFile(lockPath, lock));
        } else if (holder == QLatin1String("elsewhere")) {
            QVERIFY(writeFile(lockPath, "4242\nquillgrove\nelsewhere.example\n0123456789abcdef\nfedcba9876543210\n"));
        } else {
            QVERIFY(other.tryLock(0));
        }
        // What the other copy saves while it holds the lock: its start and a game it won.
        ThePrefsStruct others = recordIn(path);
        others.programstarts += 1;
        others.totalgames += 1;
        others.totalwins += 1;
        const bool frees = holder == QLatin1String("frees");
        bool saved = false;
        int pauses = 0;
        {
            LockWait wait([&] {
                if (frees) {
                    QVERIFY(writeFile(path, others.StringValue()));
                    other.unlock();
                }
            });
            saved = copy.save();
            pauses = wait.pauses();
        }
        if (holder == QLatin1String("keeps")) {
            QVERIFY(!saved);
            QCOMPARE(copy.beeps(), 1);
            QCOMPARE(readFile(path), playersRecord());
            QCOMPARE(filesIn(preferences), (QStringList{kThePrefName, kThePrefName + QStringLiteral(".lock")}));
            other.unlock();
            QVERIFY(copy.save());
            QCOMPARE(recordIn(path).programstarts, 42);
            QCOMPARE(recordIn(path).totallosses, 12);
            return;
        }
        QVERIFY(saved);
        QCOMPARE(copy.beeps(), 0);
        QCOMPARE(pauses > 0, holder != QLatin1String("ended"));
        const ThePrefsStruct stored = recordIn(path);
        QCOMPARE(stored.programstarts, frees ? 43 : 42);
        QCOMPARE(stored.totalgames, frees ? 43 : 42);
        QCOMPARE(stored.totalwins, frees ? 31 : 30);
        QCOMPARE(stored.totallosses, 12);
        if (holder == QLatin1String("elsewhere"))
            QCOMPARE(filesIn(preferences), (QStringList{kThePrefName, kThePrefName + QStringLiteral(".lock")}));
        else
            QCOMPARE(filesIn(preferences), QStringList{kThePrefName});
    }

    // A copy stopped between its last look at the record and its rename still holds the lock:
    // the other copy, closing meanwhile, gives its save up rather than have its record written
    // over, and the save that follows counts both copies' starts and games.
    void aCopyStoppedBeforeItsRenameIsNotWrittenOver()
    {
        SharedFolder folder;
        const QString &preferences = folder.preferences;
        const QString &path = folder.path;
        QVERIFY(folder.holdPlayersRecord());
        Copy first(preferences);
        Copy second(preferences);
        first.play(true);
        second.play(false);
        {
            HeldRename stopped([&] {
                const LockWait wait;
                QVERIFY(!second.save());
                QVERIFY(wait.pauses() > 0);
            });
            QVERIFY(first.save());
        }
        QCOMPARE(first.beeps(), 0);
        QCOMPARE(second.beeps(), 1);
        QCOMPARE(recordIn(path).counters(), first.w().ps.counters());
        second.w().close();
        first.w().close();
        const ThePrefsStruct stored = recordIn(path);
        QCOMPARE(stored.programstarts, 43);
        QCOMPARE(stored.totalgames, 43);
        QCOMPARE(stored.totalwins, 31);
        QCOMPARE(stored.totallosses, 12);
        QCOMPARE(filesIn(preferences), QStringList{kThePrefName});
    }

    // A copy starting while the other is saving leaves that save's new file alone (it is not a
    // leftover, and the other copy holds the lock), and the leftover of a save killed earlier
    // with it; a later start, with no copy saving, clears the leftover.
    void aStartLeavesTheOtherCopysSaveAlone()
    {
        SharedFolder folder;
        const QString &preferences = folder.preferences;
        const QString &path = folder.path;
        QVERIFY(folder.holdPlayersRecord());
        const QString leftover = QDir(preferences).filePath(kThePrefName + QStringLiteral(".saving-K1lLed"));
        Copy first(preferences);
        first.play(true);
        std::optional<Copy> second;
        {
            SlowFlush slow([&] {
                QVERIFY(writeFile(leftover, playersRecord()));
                const QStringList saves = savesIn(preferences);  // the first copy's and the leftover
                QCOMPARE(saves.size(), 2);
                second.emplace(preferences);
                QCOMPARE(savesIn(preferences), saves);
            });
            QVERIFY(first.save());
            QCOMPARE(slow.landed(), 1);
        }
        QCOMPARE(first.beeps(), 0);
        QVERIFY(second);
        QCOMPARE(second->beeps(), 0);
        QCOMPARE(second->w().ps.programstarts, 42);
        QCOMPARE(recordIn(path).totalwins, 31);
        QVERIFY(QFile::exists(leftover));
        second->play(false);
        second->w().close();
        first.w().close();
        const ThePrefsStruct stored = recordIn(path);
        QCOMPARE(stored.programstarts, 43);
        QCOMPARE(stored.totalgames, 43);
        QCOMPARE(stored.totalwins, 31);
        QCOMPARE(stored.totallosses, 12);

        Copy third(preferences);
        QCOMPARE(third.w().ps.programstarts, 44);
        QCOMPARE(filesIn(preferences), QStringList{kThePrefName});
    }

    // A save's new file removed before its rename (by an older copy of the game clearing
    // leftovers as it starts, lock or not): the save writes it again. When it keeps being
    // removed, the save ends after a few tries with an alert, the record as it was.
    void aSaveWhoseNewFileIsRemovedWritesItAgain_data()
    {
        QTest::addColumn<bool>("every");
        QTest::newRow("removed once") << false;
        QTest::newRow("removed at every try") << true;
    }
    void aSaveWhoseNewFileIsRemovedWritesItAgain()
    {
        QFETCH(bool, every);
        SharedFolder folder;
        const QString &preferences = folder.preferences;
        const QString &path = folder.path;
        QVERIFY(folder.holdPlayersRecord());
        Copy copy(preferences);
        copy.play(true);
        {
            SlowFlush slow(
                [&] {
                    const QStringList saves = savesIn(preferences);
                    QCOMPARE(saves.size(), 1);
                    for (const QString &name : saves)
                        QVERIFY(QFile::remove(QDir(preferences).filePath(name)));
                },
                every);
            QCOMPARE(copy.save(), !every);
            QCOMPARE(slow.landed() > 1, every);
        }
        QCOMPARE(copy.beeps(), every ? 1 : 0);
        if (every) {
            QCOMPARE(readFile(path), playersRecord());
        } else {
            QCOMPARE(recordIn(path).programstarts, 42);
            QCOMPARE(recordIn(path).totalgames, 42);
            QCOMPARE(recordIn(path).totalwins, 31);
        }
        QCOMPARE(filesIn(preferences), QStringList{kThePrefName});
    }

    // The statistics on the board show the counts the save merged from the other copy's record.
    void theBoardShowsTheCountsMergedFromTheOtherCopy_data()
    {
        QTest::addColumn<bool>("otherCopySaved");
        QTest::newRow("the other copy saved a game") << true;
        QTest::newRow("no other copy") << false;
    }
    void theBoardShowsTheCountsMergedFromTheOtherCopy()
    {
        QFETCH(bool, otherCopySaved);
        GameFixture f;
        QTemporaryDir home;
        f.platform.preferences = home.path();
        const QString path = QDir(home.path()).filePath(kThePrefName);
        QVERIFY(writeFile(path, playersRecord()));
        // The record as this copy read it at its start.
        QVERIFY(f.game.ps.setStringValue(playersRecord()));
        f.game.psCountersOnDisk = f.game.ps.counters();
        ThePrefsStruct others = recordIn(path);
        if (otherCopySaved) {
            others.programstarts += 1;
            others.totalgames += 1;
            others.totalwins += 1;
            QVERIFY(writeFile(path, others.StringValue()));
        }
        f.log.clear();
        QVERIFY(savetheprefs(f.game, f.platform.ports()));
        QCOMPARE(f.game.ps.counters(), others.counters());
        QCOMPARE(f.log.only({"mark ScoreArea", "repaint ScoreArea"}),
                 otherCopySaved ? QStringList{"mark ScoreArea"} : QStringList());
    }

    // Where no lock can be had (something of the player's stands in its place), a save whose
    // flush to the disk is slow (a network home) lets the other copy's save land meanwhile; a
    // record written in place by another program lands in the same way. The slow save, about to
    // put its record in place, finds the file changed. It reads and merges that file again: no
    // start and no game of either copy is lost.
    void aSaveLandingBeforeTheRenameIsMerged_data()
    {
        QTest::addColumn<QString>("landing");
        QTest::newRow("the other copy's save, no lock to be had") << "save";
        QTest::newRow("the other copy's save, the record gone before, no lock to be had") << "save after removal";
        QTest::newRow("the other copy's record written in place") << "in place";
    }
    void aSaveLandingBeforeTheRenameIsMerged()
    {
        QFETCH(QString, landing);
        SharedFolder folder;
        const QString &preferences = folder.preferences;
        const QString &path = folder.path;
        QVERIFY(folder.holdPlayersRecord());
        Copy first(preferences);
        Copy second(preferences);
        first.play(true);
        second.play(false);
        QStringList files{kThePrefName};
        if (landing != QLatin1String("in place")) {
            files.append(kThePrefName + QStringLiteral(".lock"));
            QVERIFY(writeFile(QDir(path + QStringLiteral(".lock")).filePath(QStringLiteral("notes")), "the player's\n"));
        }
        if (landing == QLatin1String("save after removal"))
            QVERIFY(QFile::remove(path));
        {
            SlowFlush slow([&] {
                if (landing == QLatin1String("in place"))
                    QVERIFY(writeInPlace(path, second.w().ps.StringValue()));
                else
                    QVERIFY(second.save());
            });
            QVERIFY(first.save());
            QCOMPARE(slow.landed(), 1);
        }
        QCOMPARE(first.beeps(), 0);
        const ThePrefsStruct stored = recordIn(path);
        QCOMPARE(stored.programstarts, 43);
        QCOMPARE(stored.totalgames, 43);
        QCOMPARE(stored.totalwins, 31);
        QCOMPARE(stored.totallosses, 12);
        QCOMPARE(first.w().ps, stored);
        QCOMPARE(filesIn(preferences), files);
        if (landing == QLatin1String("in place"))
            return;  // the second copy never saved: it would count its game again
        // Both close: nothing is counted twice.
        second.w().close();
        first.w().close();
        QCOMPARE(recordIn(path).counters(), stored.counters());
    }

    // Saves that keep landing, one before every rename: the save reads the file a few times,
    // then gives up with a beep rather than write over a record it has not read; it never hangs.
    // The next save, once the file is still, counts this copy's game on top of the last record.
    void savesThatNeverStopLandingEndTheSave()
    {
        SharedFolder folder;
        const QString &preferences = folder.preferences;
        const QString &path = folder.path;
        QVERIFY(folder.holdPlayersRecord());
        Copy copy(preferences);
        copy.play(true);
        ThePrefsStruct other = recordIn(path);
        {
            SlowFlush slow(
                [&] {
                    other.totalgames += 1;
                    other.totallosses += 1;
                    QVERIFY(writeFile(path, other.StringValue()));
                },
                true);
            QVERIFY(!copy.save());
            QVERIFY(slow.landed() > 1);
        }
        QCOMPARE(copy.beeps(), 1);
        QCOMPARE(readFile(path), other.StringValue());
        QCOMPARE(filesIn(preferences), QStringList{kThePrefName});
        QVERIFY(copy.save());
        const ThePrefsStruct stored = recordIn(path);
        QCOMPARE(stored.totalgames, other.totalgames + 1);
        QCOMPARE(stored.totalwins, other.totalwins + 1);
        QCOMPARE(stored.totallosses, other.totallosses);
        QCOMPARE(stored.programstarts, 42);
    }

    // What stands in the lock's place and plainly is no lock of a running copy is cleared, so
    // the lock is had at once; a lock a copy holds (also one it is just making, still empty) and
    // what is not ours to remove stay as they are.
    void whatIsNoLockIsCleared_data()
    {
        QTest::addColumn<QString>("found");
        QTest::addColumn<bool>("cleared");
        QTest::newRow("an empty file") << "empty" << true;
        QTest::newRow("a text") << "text" << true;
        QTest::newRow("an empty folder") << "folder" << true;
        QTest::newRow("the lock of a copy that has ended") << "ended" << true;
        QTest::newRow("the lock of a running copy") << "held" << false;
        QTest::newRow("an empty file a copy holds") << "empty held" << false;
        QTest::newRow("a folder with a file in it") << "full folder" << false;
        QTest::newRow("a link") << "link" << false;
        QTest::newRow("a pipe") << "pipe" << false;
    }
    void whatIsNoLockIsCleared()
    {
        QFETCH(QString, found);
        QFETCH(bool, cleared);
        QTemporaryDir dir;
        const QString path = dir.filePath(kThePrefName + QStringLiteral(".lock"));
        const QString elsewhere = dir.filePath(QStringLiteral("elsewhere"));
        QVERIFY(writeFile(elsewhere, "the player's\n"));
        QLockFile running(path);
        int holder = -1;
        if (found == QLatin1String("empty")) {
            QVERIFY(writeFile(path, QByteArray()));
        } else if (found == QLatin1String("text")) {
            QVERIFY(writeFile(path, "quillgrove\n"));
        } else if (found == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(path));
        } else if (found == QLatin1String("ended")) {
            const QByteArray lock = lockOfEndedCopy();
            QVERIFY(!lock.isEmpty());
            QVERIFY(writeFile(path, lock));
        } else if (found == QLatin1String("held")) {
            QVERIFY(running.tryLock(0));
        } else if (found == QLatin1String("empty held")) {
            holder = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            QVERIFY(holder >= 0);
            QCOMPARE(::flock(holder, LOCK_EX | LOCK_NB), 0);
        } else if (found == QLatin1String("full folder")) {
            QVERIFY(writeFile(QDir(path).filePath(QStringLiteral("notes")), "the player's\n"));
        } else if (found == QLatin1String("link")) {
            QVERIFY(QFile::link(elsewhere, path));
        } else if (found == QLatin1String("pipe")) {
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
        }
        struct stat before {};
        QCOMPARE(::lstat(QFile::encodeName(path).constData(), &before), 0);
        const QByteArray bytesBefore = QFileInfo(path).isFile() ? readFile(path) : QByteArray();
        {
            const PrefsLock lock(path, 0);  // no wait: had only if what was there is gone
            QCOMPARE(lock.isLocked(), cleared);
        }
        struct stat after {};
        if (cleared) {
            QVERIFY(::lstat(QFile::encodeName(path).constData(), &after) != 0);  // and the lock freed
        } else {
            QCOMPARE(::lstat(QFile::encodeName(path).constData(), &after), 0);
            QCOMPARE(after.st_ino, before.st_ino);
            QCOMPARE(after.st_mode, before.st_mode);
            if (QFileInfo(path).isFile())
                QCOMPARE(readFile(path), bytesBefore);
        }
        QCOMPARE(readFile(elsewhere), QByteArray("the player's\n"));
        if (holder >= 0)
            ::close(holder);
    }
};

QTEST_MAIN(TestTwoCopies)
#include "tst_twocopies.moc"
