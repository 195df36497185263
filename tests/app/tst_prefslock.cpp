// The lock two copies of the game take in turn to save, and the new record a save writes
// beside the record before it puts it in place: a save waits for the copy holding the lock and
// never writes over a record it has not read, a start leaves the other copy's save in progress
// alone, and a new record removed before its rename is written again. What stands in the lock's
// place and is no lock is cleared, or left as it is when it is not ours.

#include "app/PrefsFile.h"
#include "app/PrefsLock.h"
#include "support/TwoCopies.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace testfiles;
using namespace twocopies;

class TestPrefsLock : public QObject {
    Q_OBJECT

private slots:
    // The lock a copy left behind is taken at once, whatever its age and whichever machine made
    // it, as long as no running copy holds it (its file is not locked); one that a running copy
    // holds is never taken, however old it is and whatever its lines say. A save that finds it
    // held is left to finish later and writes nothing meanwhile.
    void aLockIsTakenExactlyWhenNoRunningCopyHoldsIt_data()
    {
        QTest::addColumn<QString>("lines");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<bool>("old");
        QTest::newRow("an ended copy's of this machine") << "ended" << false << false;
        QTest::newRow("an ended copy's of this machine, an hour old") << "ended" << false << true;
        QTest::newRow("an ended copy's of another machine") << "elsewhere" << false << false;
        QTest::newRow("an ended copy's of another machine, an hour old") << "elsewhere" << false << true;
        QTest::newRow("a running copy's") << "running" << true << false;
        QTest::newRow("a running copy's, an hour old") << "running" << true << true;
        QTest::newRow("a running copy's that names an ended process") << "ended" << true << false;
        QTest::newRow("a running copy's of another machine, an hour old") << "elsewhere" << true << true;
    }
    void aLockIsTakenExactlyWhenNoRunningCopyHoldsIt()
    {
        QFETCH(QString, lines);
        QFETCH(bool, locked);
        QFETCH(bool, old);
        PlayersHome home(1);
        QVERIFY(home.ready());
        const QByteArray players = readFile(home.path);
        Copy &copy = home.first();
        copy.play(false);
        const QString lockPath = home.path + QStringLiteral(".lock");
        const QByteArray text = lines == QLatin1String("running")     ? PrefsLock::contents()
                                : lines == QLatin1String("ended")     ? lockOfEndedCopy()
                                                                      : lockOfAnotherMachine();
        QVERIFY(!text.isEmpty());
        QVERIFY(writeFile(lockPath, text));
        const int holder = ::open(QFile::encodeName(lockPath).constData(), O_RDONLY | O_CLOEXEC);
        QVERIFY(holder >= 0);
        if (locked)
            QCOMPARE(::flock(holder, LOCK_EX | LOCK_NB), 0);
        if (old)
            QVERIFY(ageBy(lockPath, 3600));
        struct stat before {};
        QCOMPARE(::fstat(holder, &before), 0);
        {
            const PrefsLock lock(lockPath);  // one try
            QCOMPARE(lock.state(), locked ? PrefsLock::State::Busy : PrefsLock::State::Held);
        }
        QVERIFY(copy.save());
        QCOMPARE(copy.beeps(), 0);
        QCOMPARE(prefsSaveIsPending(copy.w()), locked);
        if (locked) {
            QCOMPARE(readFile(home.path), players);
            QCOMPARE(readFile(lockPath), text);
            struct stat after {};
            QCOMPARE(::lstat(QFile::encodeName(lockPath).constData(), &after), 0);
            QCOMPARE(after.st_ino, before.st_ino);
            ::close(holder);  // the copy has gone: the save waiting for it is written
            QVERIFY(finishPrefsSaves(copy.w()));
        } else {
            ::close(holder);
        }
        QCOMPARE(storedCounts(home.path), counts(42, 42, 30, 12));
        QCOMPARE(filesIn(home.preferences), QStringList{kThePrefName});
    }

    // A copy closes while the other copy is in the middle of its save, holding the lock (its disk
    // slow, or the copy stopped): the window goes at once, and the record of that session is
    // written once the other copy is done; when the other copy holds the lock past any bound, the
    // save goes on without it, and the other copy's save, when it goes on, finds that record in
    // place of the one it read and merges it. Either way no start and no game is lost.
    void aCloseWhileTheOtherCopyHoldsTheLock_data()
    {
        QTest::addColumn<bool>("pastTheBound");
        QTest::newRow("the other copy done in time") << false;
        QTest::newRow("the other copy done after the bound") << true;
    }
    void aCloseWhileTheOtherCopyHoldsTheLock()
    {
        QFETCH(bool, pastTheBound);
        PlayersHome home(2);
        QVERIFY(home.ready());
        const QByteArray players = readFile(home.path);
        Copy &saving = home.first();
        Copy &closing = home.second();
        saving.play(true);
        closing.play(false);
        closing.w().ps.maxguesses = 9;  // set since its start
        closing.w().show();
        const LockWait wait(pastTheBound ? 60 * 1000 : 0);
        {
            SlowFlush slow([&] {
                closing.w().close();
                QVERIFY(!closing.w().isVisible());
                QVERIFY(prefsSaveIsPending(closing.w()));
                QCOMPARE(closing.log.count(QStringLiteral("quit 0")), 1);
                QCOMPARE(readFile(home.path), players);
                if (pastTheBound)
                    QVERIFY(finishPrefsSaves(closing.w()));
            });
            QVERIFY(saving.save());
            QCOMPARE(slow.landed(), 1);
        }
        QCOMPARE(prefsSaveIsPending(closing.w()), !pastTheBound);
        QVERIFY(finishPrefsSaves(closing.w()));
        if (pastTheBound)
            QVERIFY(wait.pauses() >= 5);  // five minutes on its clock
        QCOMPARE(saving.beeps(), 0);
        QCOMPARE(closing.beeps(), 0);
        QCOMPARE(storedCounts(home.path), counts(43, 43, 31, 12));
        QCOMPARE(recordIn(home.path).maxguesses, pastTheBound ? saving.w().ps.maxguesses : 9);
        QCOMPARE(filesIn(home.preferences), QStringList{kThePrefName});
        saving.w().close();
        QCOMPARE(storedCounts(home.path), counts(43, 43, 31, 12));
    }

    // A close whose own flush to the disk is slow: the window has gone before the flush.
    void aCloseHidesTheWindowBeforeItsSave()
    {
        PlayersHome home(1);
        QVERIFY(home.ready());
        Copy &copy = home.first();
        copy.play(true);
        copy.w().show();
        bool shownDuringTheFlush = true;
        {
            const SlowFlush slow([&] { shownDuringTheFlush = copy.w().isVisible(); });
            copy.w().close();
            QCOMPARE(slow.landed(), 1);
        }
        QVERIFY(!shownDuringTheFlush);
        QCOMPARE(storedCounts(home.path), counts(42, 42, 31, 11));
    }

    // A save asked for while the game goes on (the Preferences dialog's, a phrase editor's)
    // never flushes on the window's thread, however slow the disk; saves asked for before it is
    // written write the latest record, and the counts merged from the other copy reach the board.
    void aSaveWhileTheGameGoesOnFlushesOffTheWindow()
    {
        PlayersHome home(1);
        QVERIFY(home.ready());
        Copy &copy = home.first();
        ThePrefsStruct others = recordIn(home.path);
        others.programstarts += 1;
        QVERIFY(writeFile(home.path, others.StringValue()));
        std::atomic<int> onTheWindowsThread = 0;
        {
            const SlowFlush slow(
                [&] {
                    if (QThread::currentThread() == qApp->thread())
                        ++onTheWindowsThread;
                },
                true);
            copy.w().ps.maxguesses = 7;
            savetheprefsSoon(copy.w(), copy.platform.ports());
            copy.play(true);
            copy.w().ps.maxguesses = 5;
            savetheprefsSoon(copy.w(), copy.platform.ports());
            QTRY_VERIFY_WITH_TIMEOUT(!prefsSaveIsPending(copy.w()), 60000);
            QVERIFY(slow.landed() >= 1);
        }
        QCOMPARE(onTheWindowsThread.load(), 0);
        QCOMPARE(copy.beeps(), 0);
        QCOMPARE(storedCounts(home.path), counts(43, 42, 31, 11));
        QCOMPARE(recordIn(home.path).maxguesses, 5);
        QCOMPARE(copy.w().ps.counters(), counts(43, 42, 31, 11));
        QCOMPARE(filesIn(home.preferences), QStringList{kThePrefName});
    }

    // A copy stopped while it holds the lock, its lock file long past 30 s old: the other copy's
    // saves (the Preferences dialog's, then its close) never take that lock over and never wait
    // for it on the window; they write nothing and flush nothing while it is held, and write the
    // latest record, once, when the stopped copy goes on and frees it.
    void aStoppedHoldersLockIsNeverTakenOverForItsAge()
    {
        PlayersHome home(1);
        QVERIFY(home.ready());
        const QByteArray players = readFile(home.path);
        Copy &copy = home.first();
        copy.w().show();
        const QString lockPath = home.path + QStringLiteral(".lock");
        std::optional<PrefsLock> stopped;
        stopped.emplace(lockPath);
        QVERIFY(stopped->isLocked());
        QVERIFY(ageBy(lockPath, 40));
        struct stat held {};
        QCOMPARE(::stat(QFile::encodeName(lockPath).constData(), &held), 0);
        int flushes = 0;
        {
            const LockWait wait;
            const SlowFlush counted([&] { ++flushes; }, true);
            copy.play(true);
            copy.w().ps.maxguesses = 7;
            savetheprefsSoon(copy.w(), copy.platform.ports());  // the Preferences dialog's Save
            QVERIFY(prefsSaveIsPending(copy.w()));
            copy.play(false);
            copy.w().ps.maxguesses = 5;
            savetheprefsSoon(copy.w(), copy.platform.ports());  // saved again, while the first still waits
            QTRY_VERIFY_WITH_TIMEOUT(wait.pauses() >= 50, 60000);
            QVERIFY(prefsSaveIsPending(copy.w()));
            QCOMPARE(readFile(home.path), players);
            struct stat now {};
            QCOMPARE(::stat(QFile::encodeName(lockPath).constData(), &now), 0);
            QCOMPARE(now.st_ino, held.st_ino);
            QCOMPARE(filesIn(home.preferences), (QStringList{kThePrefName, kThePrefName + QStringLiteral(".lock")}));
            QCOMPARE(flushes, 0);
            copy.play(true);
            copy.w().close();
            QVERIFY(!copy.w().isVisible());
            stopped.reset();  // the stopped copy goes on and ends its save
            QVERIFY(finishPrefsSaves(copy.w()));
        }
        QCOMPARE(flushes, 2);  // the save that waited, then the one asked for meanwhile
        QCOMPARE(copy.beeps(), 0);
        QCOMPARE(storedCounts(home.path), counts(42, 44, 32, 12));
        QCOMPARE(recordIn(home.path), copy.w().ps);
        QCOMPARE(filesIn(home.preferences), QStringList{kThePrefName});
    }

    // A first start (no record yet) while another copy's first save holds the lock: the start
    // writes the defaults once that copy is done, and the record counts both starts.
    void aFirstStartWhileTheLockIsHeldSavesLater()
    {
        SharedFolder folder;
        QVERIFY(QDir().mkpath(folder.preferences));
        std::optional<PrefsLock> other;
        other.emplace(folder.path + QStringLiteral(".lock"));
        QVERIFY(other->isLocked());
        const LockWait wait;
        Copy copy(folder.preferences);
        QVERIFY(prefsSaveIsPending(copy.w()));
        QVERIFY(!QFile::exists(folder.path));
        ThePrefsStruct others = copy.w().ps;
        others.programstarts = 1;
        QVERIFY(writeFile(folder.path, others.StringValue()));
        other.reset();
        QVERIFY(finishPrefsSaves(copy.w()));
        QCOMPARE(copy.beeps(), 0);
        QCOMPARE(storedCounts(folder.path), counts(1, 0, 0, 0));  // the other's; this start counts from here on
        QCOMPARE(copy.w().ps.programstarts, 2);
        copy.w().close();
        QCOMPARE(storedCounts(folder.path), counts(2, 0, 0, 0));
        QCOMPARE(filesIn(folder.preferences), QStringList{kThePrefName});
    }

    // A copy stopped between its last look at the record and its rename still holds the lock:
    // the other copy's save waits for it, off the window, and then counts both copies' starts and
    // games.
    void aCopyStoppedBeforeItsRenameIsNotWrittenOver()
    {
        PlayersHome home(2);
        QVERIFY(home.ready());
        const QByteArray players = readFile(home.path);
        Copy &first = home.first();
        Copy &second = home.second();
        first.play(true);
        second.play(false);
        const LockWait wait;
        {
            HeldRename stopped([&] {
                QVERIFY(second.save());
                QVERIFY(prefsSaveIsPending(second.w()));
                QCOMPARE(readFile(home.path), players);
            });
            QVERIFY(first.save());
        }
        QCOMPARE(recordIn(home.path).counters(), first.w().ps.counters());
        QVERIFY(finishPrefsSaves(second.w()));
        QCOMPARE(first.beeps(), 0);
        QCOMPARE(second.beeps(), 0);
        QCOMPARE(storedCounts(home.path), counts(43, 43, 31, 12));
        QCOMPARE(second.w().ps.counters(), counts(43, 43, 31, 12));
        second.w().close();
        first.w().close();
        QCOMPARE(storedCounts(home.path), counts(43, 43, 31, 12));
        QCOMPARE(filesIn(home.preferences), QStringList{kThePrefName});
    }

    // The lock reads as the locks older copies of the game write (Qt's QLockFile), so that they
    // take it as held by this running copy, whatever its age, and this copy takes theirs as held
    // while they run.
    void theLockReadsAsOlderCopiesWriteIt()
    {
        QTemporaryDir dir;
        const QString theirs = dir.filePath(QStringLiteral("older.lock"));
        {
            QLockFile older(theirs);
            QVERIFY(older.tryLock(0));
            QCOMPARE(PrefsLock::contents(), readFile(theirs));
            const PrefsLock mine(theirs);
            QCOMPARE(mine.state(), PrefsLock::State::Busy);
        }
        const QString path = dir.filePath(kThePrefName + QStringLiteral(".lock"));
        const PrefsLock mine(path);
        QVERIFY(mine.isLocked());
        QVERIFY(ageBy(path, 3600));
        QLockFile older(path);
        QVERIFY(!older.tryLock(0));
        QCOMPARE(older.error(), QLockFile::LockFailedError);
        QVERIFY(QFile::exists(path));
    }

    // An older copy killed while it judged the lock leaves "<lock>.rmlock" behind: the next lock
    // taken clears it, while one that a running older copy holds stays.
    void aLeftoverOfAnOlderCopysJudgingIsCleared_data()
    {
        QTest::addColumn<bool>("held");
        QTest::newRow("left behind") << false;
        QTest::newRow("held by a running copy") << true;
    }
    void aLeftoverOfAnOlderCopysJudgingIsCleared()
    {
        QFETCH(bool, held);
        QTemporaryDir dir;
        const QString path = dir.filePath(kThePrefName + QStringLiteral(".lock"));
        const QString judging = path + QStringLiteral(".rmlock");
        QLockFile older(judging);
        if (held)
            QVERIFY(older.tryLock(0));
        else
            QVERIFY(writeFile(judging, lockOfEndedCopy()));
        {
            const PrefsLock lock(path);
            QVERIFY(lock.isLocked());
        }
        QCOMPARE(QFile::exists(judging), held);
        QCOMPARE(QFile::exists(path), false);
    }

    // A copy starting while the other is saving leaves that save's new file alone (it is not a
    // leftover, and the other copy holds the lock), and the leftover of a save killed earlier
    // with it; a later start, with no copy saving, clears the leftover.
    void aStartLeavesTheOtherCopysSaveAlone()
    {
        PlayersHome home(1);
        QVERIFY(home.ready());
        const QString &preferences = home.preferences;
        const QString &path = home.path;
        const QString leftover = QDir(preferences).filePath(kThePrefName + QStringLiteral(".saving-K1lLed"));
        Copy &first = home.first();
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
        QCOMPARE(storedCounts(path), counts(43, 43, 31, 12));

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
        PlayersHome home(1);
        QVERIFY(home.ready());
        const QString &preferences = home.preferences;
        const QString &path = home.path;
        Copy &copy = home.first();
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
            const PrefsLock lock(path);  // no wait: had only if what was there is gone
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

QTEST_MAIN(TestPrefsLock)
#include "tst_prefslock.moc"
