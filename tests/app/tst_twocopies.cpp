// Two copies of the game running at once on the same preferences file: every game either of
// them finishes, and every start, stays counted whichever saves or closes first, while the
// settings, phrases and frame are those of the copy that saved last. A file that is not a
// record of the game's is kept aside before a save writes over it.

#include "app/PrefsFile.h"
#include "support/GameFixture.h"
#include "support/TwoCopies.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>

using namespace testfiles;
using namespace twocopies;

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
        PlayersHome home(2);  // both read 41 starts
        QVERIFY(home.ready());
        const QString &preferences = home.preferences;
        const QString &path = home.path;
        Copy &first = home.first();
        Copy &second = home.second();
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

        const int firstsGames = savedOnTheWay ? 2 : 1;
        const ThePrefsStruct stored = recordIn(path);
        QCOMPARE(stored.counters(), counts(43, 42 + firstsGames, 30 + firstsGames, 12));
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
        QCOMPARE(storedCounts(folder.path), counts(2, 2, 2, 0));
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
        QCOMPARE(storedCounts(folder.path), counts(2, 2, 1, 1));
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
        PlayersHome home(2);
        QVERIFY(home.ready());
        Copy &first = home.first();
        Copy &second = home.second();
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
        QCOMPARE(storedCounts(home.path), counts(starts, games, games, 0));
        Copy next(home.preferences);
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
        PlayersHome home(1);
        QVERIFY(home.ready());
        const QString &preferences = home.preferences;
        const QString &path = home.path;
        Copy &copy = home.first();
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
        PlayersHome home(1);
        QVERIFY(home.ready());
        const QString &preferences = home.preferences;
        const QString &path = home.path;
        Copy &copy = home.first();
        for (const QString &name : rejectedPrefsNames(kThePrefName))
            QVERIFY(QDir().mkpath(QDir(preferences).filePath(name)));
        QVERIFY(writeFile(path, "not a record\n"));
        QVERIFY(!copy.save());
        QCOMPARE(copy.beeps(), 1);
        QCOMPARE(readFile(path), QByteArray("not a record\n"));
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
        PlayersHome home(2);
        QVERIFY(home.ready());
        const QString &preferences = home.preferences;
        const QString &path = home.path;
        Copy &first = home.first();
        Copy &second = home.second();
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
        QCOMPARE(stored.counters(), counts(43, 43, 31, 12));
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
        PlayersHome home(1);
        QVERIFY(home.ready());
        const QString &preferences = home.preferences;
        const QString &path = home.path;
        Copy &copy = home.first();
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
        QCOMPARE(storedCounts(path), counts(42, other.totalgames + 1, other.totalwins + 1, other.totallosses));
    }
};

QTEST_MAIN(TestTwoCopies)
#include "tst_twocopies.moc"
