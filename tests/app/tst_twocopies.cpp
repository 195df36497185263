// Two copies of the game running at once on the same preferences file: every game either of
// them finishes, and every start, stays counted whichever saves or closes first, while the
// settings, phrases and frame are those of the copy that saved last. A file that is not a
// record of the game's is kept aside before a save writes over it.

#include "app/PrefsFile.h"
#include "app/StartUp.h"
#include "support/TestResources.h"
#include "support/TestFiles.h"
#include "support/WindowFixture.h"

#include <QDir>
#include <QLockFile>
#include <QSet>
#include <QTest>

#include <cerrno>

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
};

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
        const QString path = QDir(preferences).filePath(kThePrefName);
        QVERIFY(writeFile(path, playersRecord()));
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
        const QString path = QDir(preferences).filePath(kThePrefName);
        QVERIFY(writeFile(path, playersRecord()));
        Copy copy(preferences);
        for (const QString &name : rejectedPrefsNames(kThePrefName))
            QVERIFY(QDir().mkpath(QDir(preferences).filePath(name)));
        QVERIFY(writeFile(path, "not a record\n"));
        QVERIFY(!copy.save());
        QCOMPARE(copy.beeps(), 1);
        QCOMPARE(readFile(path), QByteArray("not a record\n"));
    }

    // A copy stopped in the middle of its save holds the lock: the other copy's save waits a
    // while, then goes on and counts as it should.
    void aLockThatIsNeverFreedDoesNotStopTheSave()
    {
        SharedFolder folder;
        const QString &preferences = folder.preferences;
        const QString path = QDir(preferences).filePath(kThePrefName);
        QVERIFY(writeFile(path, playersRecord()));
        Copy copy(preferences);
        copy.play(false);
        QLockFile stopped(path + QStringLiteral(".lock"));
        QVERIFY(stopped.tryLock(0));
        QVERIFY(copy.save());
        QCOMPARE(recordIn(path).totallosses, 12);
        QCOMPARE(recordIn(path).programstarts, 42);
    }
};

QTEST_MAIN(TestTwoCopies)
#include "tst_twocopies.moc"
