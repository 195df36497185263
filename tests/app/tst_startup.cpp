// The start-up after the main window has opened, and the preferences file: no file, a good file,
// a file that fails its check or is too short, and a preferences folder that cannot be written.

#include "app/PrefsFile.h"
#include "support/TestFiles.h"
#include "support/TestScreens.h"
#include "app/StartUp.h"
#include "support/WindowFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

using namespace testfiles;

namespace {

// A desktop's screen, on which the game's window fits as it is stored.
[[maybe_unused]] const bool kDesktopScreen = testscreens::useScreens({QRect(0, 0, 1920, 1080)});

// The image of a record that passes its check, with statistics, phrases, settings and a frame of
// a player.
QByteArray playersFullRecord()
{
    // Each field is set away from its default so that a loaded record can be told apart from the
    // defaults; width and height are left as inittheprefs sets them.
    WindowFixture f;
    f.open();
    f.window->inittheprefs();
    f.window->ps.totalgames = 41;
    f.window->ps.totalwins = 30;
    f.window->ps.totallosses = 11;
    f.window->ps.programstarts = 41;
    f.window->ps.maxguesses = 10;
    f.window->ps.windowleft = 120;
    f.window->ps.windowtop = 90;
    f.window->ps.setWinphrases(0, QStringLiteral("Splendid!"));
    // No default ever sets this byte, so a test can check that it keeps the value that was read.
    f.window->ps.reservedbytes[0] = 0xAB;
    return f.window->ps.StringValue();
}

// A path under which no folder can be made: its parent is a file.
QString unwritableFolder(const QTemporaryDir &home)
{
    // Opening the file for writing creates it empty, and an existing file at this path makes any
    // mkpath of blocker/config fail.
    const QString blocker = QDir(home.path()).filePath(QStringLiteral("blocker"));
    QFile file(blocker);
    file.open(QIODevice::WriteOnly);
    return QDir(blocker).filePath(QStringLiteral("config"));
}

// Folders whose preferences folder can be read at the first question and not written after it.
class ReadOnlyPreferences : public FakePlatform {
public:
    using FakePlatform::FakePlatform;
    QString readable, unwritable;
    int asked = 0;
    // Only the first call gives the readable folder, so the load reads the bad record there; the
    // keeping aside and the saves that follow are sent to the folder that cannot be made.
    QString preferencesFolder() override { return asked++ == 0 ? readable : unwritable; }
};

} // namespace

class TestStartUp : public QObject {
    Q_OBJECT

private slots:
    // With no file present, the start writes the defaults; the file is 6450 bytes and begins with
    // the format mark.
    void firstStartWritesTheDefaults()
    {
        WindowFixture f;
        f.start();
        QCOMPARE(f.log.count(QStringLiteral("beep")), 0);
        const QByteArray file = readFile(f.prefsPath());
        QCOMPARE(file.size(), 6450);
        QCOMPARE(file.left(4), QByteArray::fromHex("2C010000"));
        // The file holds the defaults as they were before the start was counted.
        ThePrefsStruct stored;
        QVERIFY(stored.setStringValue(file));
        // The saved copy shows 0 starts while the window shows 1, so the write comes before the
        // start is counted.
        QCOMPARE(stored.programstarts, 0);
        QCOMPARE(f.window->ps.programstarts, 1);
        QCOMPARE(f.window->ps.maxguesses, 6);
        QCOMPARE(f.window->ps.winphrases(0), QStringLiteral("Way to go!"));
        QVERIFY(!QFile::exists(f.rejectedPath()));
    }

    void aGoodFileIsReadAndLeftAlone()
    {
        WindowFixture f;
        const QByteArray record = playersFullRecord();
        QVERIFY(writeFile(f.prefsPath(), record));
        // The modification time is set three days back so that the check after the start proves
        // the good file was not rewritten.
        const QDateTime old = QDateTime::currentDateTime().addDays(-3);
        {
            QFile file(f.prefsPath());
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(old, QFileDevice::FileModificationTime));
        }
        f.start();
        QCOMPARE(f.log.count(QStringLiteral("beep")), 0);
        QCOMPARE(readFile(f.prefsPath()), record);
        QCOMPARE(QFileInfo(f.prefsPath()).lastModified(), old);
        QCOMPARE(f.window->ps.totalgames, 41);
        QCOMPARE(f.window->ps.programstarts, 42);
        QCOMPARE(f.window->ps.maxguesses, 10);
        // The guesses left for the current game follow the loaded maxguesses.
        QCOMPARE(f.window->guesstogo, 10);
        QCOMPARE(f.window->ps.winphrases(0), QStringLiteral("Splendid!"));
    }

    void aFieldOutOfRangeKeepsTheFileAsideAndWritesTheDefaults()
    {
        WindowFixture f;
        QByteArray record = playersFullRecord();
        // Byte 5 holds maxguesses; a value of 5 fails the check, which gives one beep, keeps the
        // file aside and writes the defaults.
        record[5] = 5;  // maxguesses 5
        QVERIFY(writeFile(f.prefsPath(), record));
        f.start();
        QCOMPARE(f.log.count(QStringLiteral("beep")), 1);
        QCOMPARE(readFile(f.rejectedPath()), record);
        ThePrefsStruct stored;
        QVERIFY(stored.setStringValue(readFile(f.prefsPath())));
        QCOMPARE(stored.totalgames, 0);
        QCOMPARE(stored.maxguesses, 6);
        QCOMPARE(stored.reservedbytes[0], 0xAB);  // never-defaulted bytes keep what was read
        // The defaults start from 0, and this start makes it 1.
        QCOMPARE(f.window->ps.programstarts, 1);
    }

    void theRejectedCopyIsReplacedEachTime()
    {
        WindowFixture f;
        QVERIFY(writeFile(f.rejectedPath(), QByteArray("an older copy")));
        QByteArray record = playersFullRecord();
        // Byte 4 holds soundon, and 2 is out of range.
        record[4] = 2;  // soundon 2
        QVERIFY(writeFile(f.prefsPath(), record));
        f.start();
        QCOMPARE(readFile(f.rejectedPath()), record);
        // Only the record and one rejected copy remain, because the older copy is overwritten
        // rather than kept beside it.
        QCOMPARE(QDir(f.platform.preferences).entryList(QDir::Files).size(), 2);
    }

    void aShortFileIsAFailedLoad()
    {
        WindowFixture f;
        // Being one byte short of 6450 counts as a failed load with no beep, yet the file is still
        // kept aside.
        const QByteArray shortRecord = playersFullRecord().left(6449);
        QVERIFY(writeFile(f.prefsPath(), shortRecord));
        f.start();
        QCOMPARE(f.log.count(QStringLiteral("beep")), 0);
        QCOMPARE(readFile(f.rejectedPath()), shortRecord);
        QCOMPARE(readFile(f.prefsPath()).size(), 6450);
        QCOMPARE(f.window->ps.totalgames, 0);
    }

    void aLongerFileGivesItsFirstBytesAndIsWrittenBackAtItsSize()
    {
        WindowFixture f;
        const QByteArray record = playersFullRecord();
        // The 100 extra bytes are ignored on reading, and the save writes back only the 6450 bytes
        // of the record.
        QVERIFY(writeFile(f.prefsPath(), record + QByteArray(100, 'x')));
        f.open();
        f.window->inittheprefs();
        QVERIFY(gettheprefs(*f.window, f.platform.ports()));
        QCOMPARE(f.window->ps.StringValue(), record);
        QVERIFY(savetheprefs(*f.window, f.platform.ports()));
        QCOMPARE(readFile(f.prefsPath()), record);
    }

    void somethingElseInTheFilesPlaceIsAFailedLoad()
    {
        WindowFixture f;
        // A folder at the file's path makes the load fail silently, leaving the defaults in place.
        QVERIFY(QDir().mkpath(f.prefsPath()));  // a folder named like the file
        f.open();
        QVERIFY(!gettheprefs(*f.window, f.platform.ports()));
        QCOMPARE(f.window->ps.maxguesses, 6);
        QCOMPARE(f.log.count(QStringLiteral("beep")), 0);
        // ... and it cannot be written over either.
        QVERIFY(!savetheprefs(*f.window, f.platform.ports()));
        QCOMPARE(f.log.count(QStringLiteral("beep")), 1);
    }

    void anUnwritableFolderBeepsTwiceAndTheGameStarts()
    {
        WindowFixture f;
        f.platform.preferences = unwritableFolder(f.home);
        f.start();
        // The start still counts itself although the folder cannot be written.
        QCOMPARE(f.log.count(QStringLiteral("beep")), 2);
        QCOMPARE(f.window->ps.programstarts, 1);
        QVERIFY(!f.window->guessTimerEnabled());
    }

    void aBadFileInAFolderThatCannotBeWrittenBeepsThreeTimes()
    {
        QTemporaryDir home;
        EventLog log;
        ReadOnlyPreferences platform(log);
        platform.readable = QDir(home.path()).filePath(QStringLiteral("config"));
        platform.unwritable = unwritableFolder(home);
        QByteArray record = playersFullRecord();
        record[5] = 5;
        QVERIFY(writeFile(QDir(platform.readable).filePath(QStringLiteral("Quillgrove3Prefs")), record));
        // Event_Open and then applicationOpen are called directly, in the order the application
        // uses.
        Window1 window(platform.ports());
        window.Event_Open();
        applicationOpen(window, platform.ports());
        // That is one beep more than the unwritable folder alone gives, which matches the single
        // beep of an out-of-range field.
        QCOMPARE(log.count(QStringLiteral("beep")), 3);
        QCOMPARE(window.ps.maxguesses, 6);
        QCOMPARE(window.ps.programstarts, 1);
    }

    void theSaveCreatesTheFolderAndReplacesTheFileWhole()
    {
        WindowFixture f;
        // None of the three levels exists yet, so the first save has to create them all.
        f.platform.preferences = QDir(f.home.path()).filePath(QStringLiteral("deep/er/config"));
        f.open();
        f.window->inittheprefs();
        QVERIFY(savetheprefs(*f.window, f.platform.ports()));
        f.window->ps.totalwins = 7;
        // The second save must replace the whole file with the changed record, and no temporary or
        // backup file may remain.
        QVERIFY(savetheprefs(*f.window, f.platform.ports()));
        QCOMPARE(readFile(f.prefsPath()), f.window->ps.StringValue());
        // Nothing is left behind beside the file.
        QCOMPARE(QDir(f.platform.preferences).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("Quillgrove3Prefs")});
        QCOMPARE(f.log.count(QStringLiteral("beep")), 0);
    }

    void noPreferencesFolder()
    {
        WindowFixture f;
        // An empty folder path makes the load fail without a beep, and the save fails with one
        // beep.
        f.platform.preferences.clear();
        f.open();
        QVERIFY(!gettheprefs(*f.window, f.platform.ports()));
        QCOMPARE(f.log.count(QStringLiteral("beep")), 0);
        QVERIFY(!savetheprefs(*f.window, f.platform.ports()));
        QCOMPARE(f.log.count(QStringLiteral("beep")), 1);
    }

    void theStartGivesTheWindowItsStoredFrame()
    {
        WindowFixture f;
        QVERIFY(writeFile(f.prefsPath(), playersFullRecord()));
        // The window is shown and exposed first so that the stored frame has a real window to
        // take.
        f.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        f.start();
        // QTRY_COMPARE polls because the frame may be set after start returns; 850 by 600 comes
        // from inittheprefs, since playersFullRecord sets only left and top.
        QTRY_COMPARE(f.window->boardFrame(), QRect(120, 90, 850, 600));
    }
};

// kDesktopScreen sets up the 1920 by 1080 screen during static initialisation, before this main
// runs.
QTEST_MAIN(TestStartUp)
#include "tst_startup.moc"
