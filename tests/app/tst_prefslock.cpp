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

QTEST_MAIN(TestPrefsLock)
#include "tst_prefslock.moc"
