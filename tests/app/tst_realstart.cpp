// The application as it really runs: Quillgrove::run opens the main window, then the
// application's Open event loads the record and starts the first game, and last the window
// takes its stored frame; and a failure that nothing catches ends the real program, in a
// process of its own, after one message box with a status that is not success.

#include "app/Failures.h"
#include "app/Quillgrove.h"
#include "assets/Assets.h"
#include "game/Window1.h"
#include "support/TestResources.h"
#include "support/TestScreens.h"
#include "support/WindowFixture.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QTimer>

namespace {

// Run with this argument, the test program is the game itself, which fails once its first game
// has started; it closes the message box it then shows and tells what the box said.
constexpr char kFailingGame[] = "--failing-game";

const QRect kStoredFrame(120, 90, 850, 600);

// The fakes, noting what the game looked like at the first question of the application's Open
// event (where the preferences are) and at the first game's word.
class StartRecorder : public FakePlatform {
public:
    using FakePlatform::FakePlatform;
    QStringList seen;

    QString preferencesFolder() override
    {
        // Asked first by the Open event's load (anything asked before the window exists, such
        // as a tidy-up of the folder, does not count).
        if (seen.isEmpty() && App() && App()->mainWindow())
            seen << QStringLiteral("open event: ") + describe();
        return FakePlatform::preferencesFolder();
    }
    qint64 between(qint64 low, qint64 high) override
    {
        Window1 *window = App() ? App()->mainWindow() : nullptr;
        // The first game draws its word from "Authors" (54 words and more) once the Open event
        // has begun: the frame is not set yet.
        if (seen.size() == 1 && window && window->BuiltWords == &window->CatAuthors)
            seen << QStringLiteral("first game: ") + describe();
        return FakePlatform::between(low, high);
    }

private:
    static QString describe()
    {
        Window1 *window = App() ? App()->mainWindow() : nullptr;
        if (!window)
            return QStringLiteral("no window");
        return QStringLiteral("shown %1, tables %2, games begun %3, frame %4")
            .arg(window->isVisible())
            .arg(window->NumBuiltinCategories == 73 && !window->LetterIconsUpper[0].isNull())
            .arg(window->gameSerial())
            .arg(window->boardFrame() == kStoredFrame ? QStringLiteral("stored") : QStringLiteral("not yet"));
    }
};

EventLog *g_log = nullptr;
StartRecorder *g_platform = nullptr;

// A record that passes its check, kept by a player with 41 starts and the frame above; a
// custom word source, which falls back to "Authors" at start.
QByteArray recordWithStoredFrame()
{
    WindowFixture f;
    f.open();
    f.window->inittheprefs();
    f.window->ps.programstarts = 41;
    f.window->ps.wordsource = 4;
    f.window->ps.windowleft = kStoredFrame.left();
    f.window->ps.windowtop = kStoredFrame.top();
    f.window->ps.windowwidth = kStoredFrame.width();
    f.window->ps.windowheight = kStoredFrame.height();
    return f.window->ps.StringValue();
}

int runFailingGame(int argc, char **argv)
{
    Quillgrove app(argc, argv);  // the Qt platform: real message boxes, a real exit
    bool thrown = false;
    QTimer failure;
    QObject::connect(&failure, &QTimer::timeout, [&] {
        Window1 *window = App()->mainWindow();
        if (thrown || !window || window->gameSerial() == 0)
            return;
        thrown = true;
        throw OutOfBoundsException("index 50");
    });
    failure.start(20);
    QTimer boxes;
    QObject::connect(&boxes, &QTimer::timeout, [] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            QTextStream(stdout) << "box: " << box->text() << Qt::endl;
            box->buttons().first()->click();
        }
    });
    boxes.start(20);
    return app.run();
}

} // namespace

class TestRealStart : public QObject {
    Q_OBJECT

private slots:
    void runOpensTheWindowThenTheOpenEventThenTheFrame()
    {
        QTemporaryDir home;
        g_platform->preferences = QDir(home.path()).filePath(QStringLiteral("config"));
        g_platform->documents = QDir(home.path()).filePath(QStringLiteral("Documents"));
        g_platform->resources = testresources::catalogueFolder();
        const QByteArray record = recordWithStoredFrame();
        assets::setFolders(g_platform);
        QVERIFY(QDir().mkpath(g_platform->preferences));
        QFile file(QDir(g_platform->preferences).filePath(QStringLiteral("Quillgrove3Prefs")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(record), record.size());
        file.close();
        g_log->clear();

        // Leave the event loop once the first game has started and the frame is set.
        QTimer watch;
        int waited = 0;
        connect(&watch, &QTimer::timeout, [&] {
            Window1 *window = App()->mainWindow();
            const bool started = window && window->gameSerial() == 1 && window->boardFrame() == kStoredFrame;
            if (started || ++waited > 1000)
                QCoreApplication::exit(started ? 0 : 3);
        });
        watch.start(10);
        QCOMPARE(App()->run(), 0);

        Window1 *window = App()->mainWindow();
        QVERIFY(window);
        QCOMPARE(g_platform->seen,
                 (QStringList{"open event: shown 1, tables 1, games begun 0, frame not yet",
                              "first game: shown 1, tables 1, games begun 1, frame not yet"}));
        QCOMPARE(window->boardFrame(), kStoredFrame);
        QCOMPARE(window->ps.programstarts, 42);
        QVERIFY(window->BuiltWords == &window->CatAuthors);
        QCOMPARE(g_log->count(QStringLiteral("beep")), 0);  // a good record: no alert
    }

    // The real program, in a child process: one message box naming the failure, then the end,
    // with status 1.
    void aFailureThatNothingCatchesEndsTheProgram()
    {
        QTemporaryDir home;
        QVERIFY(home.isValid());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), QDir(home.path()).filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), QDir(home.path()).filePath(QStringLiteral("data")));
        QProcess game;
        game.setProcessEnvironment(environment);
        game.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kFailingGame)});
        if (!game.waitForFinished(120000)) {
            game.kill();
            game.waitForFinished();
            QFAIL("the game did not end after its failure");
        }
        const QString said = QString::fromUtf8(game.readAllStandardOutput());
        QCOMPARE(game.exitStatus(), QProcess::NormalExit);
        QCOMPARE(game.exitCode(), 1);
        QCOMPARE(said.count(QStringLiteral("box: ")), 1);
        QVERIFY2(said.contains(QStringLiteral("box: Error: Unhandled Exception. Type: OutOfBoundsException. This "
                                              "error should not have occurred.")),
                 qPrintable(said));
        // The record was written at the start (there was none), and nothing else was.
        QVERIFY(QFile::exists(QDir(home.path()).filePath(QStringLiteral("config/Quillgrove3Prefs"))));
    }
};

int main(int argc, char *argv[])
{
    if (argc == 2 && qstrcmp(argv[1], kFailingGame) == 0)
        return runFailingGame(argc, argv);
    // A desktop's screen, on which the game's window fits as it is stored.
    testscreens::useScreens({QRect(0, 0, 1920, 1080)});
    EventLog log;
    g_log = &log;
    StartRecorder platform(log);
    g_platform = &platform;
    Quillgrove app(argc, argv, &platform.ports());
    TestRealStart test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_realstart.moc"
