// The Qt side of the platform services, on a machine without audio device or speech daemon.

#include "assets/Assets.h"
#include "assets/Sound.h"
#include "platform/QtPlatform.h"
#include "support/StreamOutputs.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

namespace {
// Run with this argument, the test program only prints the Resources folder it would use.
constexpr char kTellResourcesFolder[] = "--tell-resources-folder";
} // namespace

class TestQtPlatform : public QObject {
    Q_OBJECT

private slots:
    // Texts queue and the queue drains, whatever the engine does (or if there is none).
    void speechQueueNeverStalls()
    {
        SpeechQueue speech;
        speech.say(QStringLiteral("Way to go!"));
        speech.say(QString());
        speech.say(QStringLiteral("   "));
        speech.say(QStringLiteral("C., A., T., "));
        speech.say(QStringLiteral("The game is in progress."));
        QVERIFY(speech.pending() <= 2);  // one is with the engine, empty texts never queue
        QTRY_VERIFY_WITH_TIMEOUT(speech.idle(), 60000);
        speech.say(QStringLiteral("Again."));
        QTRY_VERIFY_WITH_TIMEOUT(speech.idle(), 30000);
    }

    // A missing sound and a file that is no sound play nothing: the catalogue gives nothing to
    // play for them, and a sound without samples adds nothing to the stream.
    // Checked on a stream held open by the test, with or without an audio device.
    void absentAndBrokenSoundsPlayNothing()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QFile broken(QDir(dir.path()).filePath(QStringLiteral("gasp.wav")));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("RIFF, but no sound in it");
        broken.close();

        // Through the catalogue, as the game plays them: neither gives a sound to play.
        class Folder : public FoldersPort {
        public:
            QString path;
            QString preferencesFolder() override { return {}; }
            QString documentsFolder() override { return {}; }
            QString resourcesFolder() override { return path; }
        } folder;
        folder.path = dir.path();
        assets::setFolders(&folder);
        QVERIFY(!assets::gasp() || !assets::gasp()->samples());  // no sound in the file
        QCOMPARE(assets::tick(), nullptr);  // no file
        assets::setFolders(nullptr);

        QVERIFY(streamoutputs::openOutput(streamoutputs::heldOpen));
        assets::SoundMixer *output = assets::SoundStream::mixer();
        QVERIFY(output);
        QtSound sound;
        const std::unique_ptr<assets::Sound> silent = assets::Sound::ofFile(QStringLiteral("silent"), broken.fileName());
        for (int i = 0; i < 2; ++i) {  // the second time while the first may still be "playing"
            sound.play(nullptr);
            sound.play(silent.get());
        }
        std::vector<qint16> heard(4410, 0x5555);
        output->mix(heard.data(), qint64(heard.size()));
        QCOMPARE(heard, std::vector<qint16>(4410, 0));
        QVERIFY(streamoutputs::openOutput(streamoutputs::noOutput));
    }

    // A message box stands over the window it belongs to, not at the screen's centre: over the
    // owner the caller names, else over the modal dialog on top (right after a chooser has
    // closed, the active window may not be known yet), as the game-reset question does.
    void boxesStandOverTheirWindow_data()
    {
        QTest::addColumn<QString>("kind");  // "message", "message over the board", "question"
        QTest::addColumn<QString>("over");  // the title of the window the box stands over
        QTest::newRow("message") << "message" << "Enter Word Dialog";
        QTest::newRow("message over the board") << "message over the board" << "Quillgrove";
        QTest::newRow("question") << "question" << "Enter Word Dialog";
    }
    void boxesStandOverTheirWindow()
    {
        QFETCH(QString, kind);
        QFETCH(QString, over);
        QWidget board;
        board.setWindowTitle(QStringLiteral("Quillgrove"));
        auto *area = new QLabel(QStringLiteral("area"), &board);
        board.show();
        QDialog dialog(&board);
        dialog.setWindowTitle(QStringLiteral("Enter Word Dialog"));
        dialog.setWindowModality(Qt::ApplicationModal);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // As right after a chooser has closed: no window is known to be active.
        QApplication::setActiveWindow(nullptr);

        QString seen = QStringLiteral("no box");
        QTimer::singleShot(0, this, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            seen = box->parentWidget() ? box->parentWidget()->windowTitle() : QStringLiteral("no window");
            if (QAbstractButton *ok = box->button(QMessageBox::Ok))
                ok->click();
            else
                box->button(QMessageBox::Cancel)->click();
        });
        QtMessages messages;
        if (kind == QLatin1String("message"))
            messages.message(QStringLiteral("File Error (f.exists = Nil)"));
        else if (kind == QLatin1String("question"))
            QCOMPARE(messages.askYesNoCancel(QStringLiteral("OK?")), MessagePort::Answer::Cancel);
        else
            messages.messageOver(area, QStringLiteral("Sorry."));
        QCOMPARE(seen, over);
    }

    // The picture chooser opens in the player's Pictures folder, else Documents, else home.
    void chooserStartsInPicturesElseDocumentsElseHome_data()
    {
        QTest::addColumn<QStringList>("folders");  // made in the home folder
        QTest::addColumn<QString>("start");        // relative to home; "" for home itself
        QTest::newRow("both") << QStringList{"Pictures", "Documents"} << "Pictures";
        QTest::newRow("no Pictures") << QStringList{"Documents"} << "Documents";
        QTest::newRow("neither") << QStringList{} << "";
        QTest::newRow("Pictures only") << QStringList{"Pictures"} << "Pictures";
    }
    void chooserStartsInPicturesElseDocumentsElseHome()
    {
        QFETCH(QStringList, folders);
        QFETCH(QString, start);
        QTemporaryDir home;
        QVERIFY(home.isValid());
        for (const QString &folder : folders)
            QVERIFY(QDir(home.path()).mkdir(folder));
        const QByteArray oldHome = qgetenv("HOME");
        const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("HOME", home.path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", QDir(home.path()).filePath(QStringLiteral(".config")).toLocal8Bit());
        const QString chosen = QtFileChooser::startFolder();
        qputenv("HOME", oldHome);
        if (oldConfig.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", oldConfig);
        QCOMPARE(QDir::cleanPath(chosen), QDir::cleanPath(start.isEmpty() ? home.path() : QDir(home.path()).filePath(start)));
    }

    // The game looks for "Resources" in the parent of the folder that holds its executable,
    // wherever that is: a copy of this test program, run from two made-up places, says where
    // it would look.
    void resourcesFolderIsTheSiblingOfTheExecutablesFolder_data()
    {
        QTest::addColumn<QString>("binFolder");    // where the program lies, under a temporary folder
        QTest::addColumn<QString>("resources");    // where it must look
        QTest::newRow("bin") << "Quillgrove/bin" << "Quillgrove/Resources";
        QTest::newRow("deeper, with a blank") << "Games/Word Games/tests" << "Games/Word Games/Resources";
    }
    void resourcesFolderIsTheSiblingOfTheExecutablesFolder()
    {
        QFETCH(QString, binFolder);
        QFETCH(QString, resources);
        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QDir top(root.path());
        QVERIFY(top.mkpath(binFolder));
        const QString program = top.filePath(binFolder + QStringLiteral("/qgprogram"));
        QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), program));

        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        child.setProcessEnvironment(environment);
        child.start(program, {QString::fromLatin1(kTellResourcesFolder)});
        QVERIFY(child.waitForFinished(60000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(child.readAllStandardOutput()).trimmed(),
                 QDir::cleanPath(root.path() + QLatin1Char('/') + resources));
    }
};

int main(int argc, char *argv[])
{
    if (argc == 2 && qstrcmp(argv[1], kTellResourcesFolder) == 0) {
        QCoreApplication app(argc, argv);
        QTextStream(stdout) << QtFolders().resourcesFolder() << Qt::endl;
        return 0;
    }
    QApplication app(argc, argv);
    TestQtPlatform test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_qtplatform.moc"
