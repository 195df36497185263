// SIGTERM, SIGINT and SIGHUP (a logout, `kill`, Ctrl+C) close the game the way closing its
// window does: the record is saved and the program quits with status 0. The signals are raised
// in this very process, with the game's handlers installed.

#include "app/PrefsFile.h"
#include "support/TestFiles.h"
#include "app/Quillgrove.h"
#include "app/QuillgroveSignals.h"
#include "app/StartUp.h"
#include "support/TestResources.h"
#include "support/WindowFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QTimer>

#include <csignal>

using namespace testfiles;

namespace {

// The application object's own services: quitting ends its event loop, as the real one does.
class QuittingPlatform : public FakePlatform {
public:
    using FakePlatform::FakePlatform;
    void quit(int exitCode) override
    {
        FakePlatform::quit(exitCode);
        QCoreApplication::exit(exitCode);
    }
};

EventLog *g_appLog = nullptr;
QuittingPlatform *g_appPlatform = nullptr;

// Raises SIGTERM as the main window is first shown, before the event loop runs.
class RaiseWhenShown : public QObject {
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!m_raised && event->type() == QEvent::Show && qobject_cast<Window1 *>(watched)) {
            m_raised = true;
            ::raise(SIGTERM);
        }
        return false;
    }

private:
    bool m_raised = false;
};

volatile sig_atomic_t g_ownHandlerCalls = 0;
extern "C" void ownHandler(int) { g_ownHandlerCalls = g_ownHandlerCalls + 1; }

// A started game with the player's record, shown.
void startWithPlayersRecord(WindowFixture &f)
{
    QVERIFY(writeFile(f.prefsPath(), playersRecord()));
    f.window->show();
    f.start();
    QCOMPARE(f.window->ps.programstarts, 42);
}

} // namespace

class TestQuitSignals : public QObject {
    Q_OBJECT

private slots:
    void aSignalSavesAndQuitsAsClosingTheWindowDoes_data()
    {
        QTest::addColumn<int>("number");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGINT") << SIGINT;
        QTest::newRow("SIGHUP") << SIGHUP;
    }
    void aSignalSavesAndQuitsAsClosingTheWindowDoes()
    {
        QFETCH(int, number);
        WindowFixture f;
        startWithPlayersRecord(f);
        f.window->ps.totalgames = 42;  // a game played since the start
        QuitSignals quitSignals(*f.window);
        quitSignals.setEnabled(true);
        f.log.clear();
        QCOMPARE(::raise(number), 0);
        QTRY_COMPARE(f.log.entries(), QStringList{QStringLiteral("quit 0")});
        QVERIFY(!f.window->isVisible());
        QCOMPARE(readFile(f.prefsPath()), f.window->ps.StringValue());
        QCOMPARE(recordIn(f.prefsPath()).programstarts, 42);
        QCOMPARE(recordIn(f.prefsPath()).totalgames, 42);
    }

    // Ctrl+C pressed twice, or a signal after the window has closed, closes the game once.
    void theGameClosesOnce()
    {
        WindowFixture f;
        startWithPlayersRecord(f);
        QuitSignals quitSignals(*f.window);
        quitSignals.setEnabled(true);
        f.log.clear();
        ::raise(SIGINT);
        ::raise(SIGINT);
        QTRY_COMPARE(f.log.count(QStringLiteral("quit 0")), 1);
        ::raise(SIGTERM);
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        QCOMPARE(f.log.entries(), QStringList{QStringLiteral("quit 0")});
    }

    // Until the record has been loaded, the one in memory is not the player's: saving it would
    // write over the file. A signal that comes before then waits.
    void aSignalBeforeTheRecordIsLoadedWaitsForIt()
    {
        WindowFixture f;
        const QByteArray record = playersRecord();
        QVERIFY(writeFile(f.prefsPath(), record));
        f.window->show();
        f.open();
        QuitSignals quitSignals(*f.window);
        ::raise(SIGTERM);
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        QVERIFY(f.log.only({QStringLiteral("quit")}).isEmpty());
        QCOMPARE(readFile(f.prefsPath()), record);

        applicationOpen(*f.window, f.platform.ports());
        quitSignals.setEnabled(true);
        QTRY_COMPARE(f.log.count(QStringLiteral("quit 0")), 1);
        QCOMPARE(recordIn(f.prefsPath()).programstarts, 42);
        QCOMPARE(recordIn(f.prefsPath()).totalgames, 41);
    }

    void theHandlersThatWereThereComeBack()
    {
        struct sigaction own {}, previous {};
        own.sa_handler = ownHandler;
        sigemptyset(&own.sa_mask);
        QCOMPARE(::sigaction(SIGHUP, &own, &previous), 0);
        g_ownHandlerCalls = 0;
        {
            WindowFixture f;
            QuitSignals quitSignals(*f.window);
            ::raise(SIGHUP);  // taken by the game's handler, which only notes it
            QCOMPARE(int(g_ownHandlerCalls), 0);
        }
        ::raise(SIGHUP);
        QCOMPARE(int(g_ownHandlerCalls), 1);
        ::sigaction(SIGHUP, &previous, nullptr);
    }

    // The real start: the handlers are in place before the event loop runs, and a signal that
    // arrives before the application's Open event (here: as the window is shown) is handled
    // once the record has been loaded.
    void theRunningGameClosesOnASignal()
    {
        QTemporaryDir home;
        g_appPlatform->preferences = QDir(home.path()).filePath(QStringLiteral("config"));
        g_appPlatform->documents = QDir(home.path()).filePath(QStringLiteral("Documents"));
        g_appPlatform->resources = testresources::catalogueFolder();
        const QString prefs = QDir(g_appPlatform->preferences).filePath(kThePrefName);
        QVERIFY(writeFile(prefs, playersRecord()));

        RaiseWhenShown raiser;
        App()->installEventFilter(&raiser);
        QTimer neverEnds;  // a game that did not close would hang the test run
        neverEnds.setSingleShot(true);
        connect(&neverEnds, &QTimer::timeout, [] { QCoreApplication::exit(99); });
        neverEnds.start(60000);
        const int status = App()->run();
        neverEnds.stop();
        App()->removeEventFilter(&raiser);

        QCOMPARE(status, 0);
        QCOMPARE(g_appLog->count(QStringLiteral("quit 0")), 1);
        QCOMPARE(recordIn(prefs).programstarts, 42);
        QCOMPARE(recordIn(prefs).totalgames, 41);
        QVERIFY(!QFile::exists(QDir(g_appPlatform->preferences).filePath(kRejectedPrefsName)));
    }
};

int main(int argc, char *argv[])
{
    EventLog log;
    g_appLog = &log;
    QuittingPlatform platform(log);
    g_appPlatform = &platform;
    Quillgrove app(argc, argv, &platform.ports());
    TestQuitSignals test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_quitsignals.moc"
