// The Qt side of the platform services, on a machine without audio device or speech daemon.

#include "assets/Assets.h"
#include "assets/Sound.h"
#include "platform/QtPlatform.h"
#include "support/StreamOutputs.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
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

    // A missing sound and a file that is no sound play nothing: the catalogue gives none for
    // them, and a sound without samples adds nothing to the stream and nothing to wait for.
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
        QCOMPARE(assets::gasp(), nullptr);  // no sound in the file
        QCOMPARE(assets::tick(), nullptr);  // no file
        assets::setFolders(nullptr);

        QVERIFY(streamoutputs::openOutput(streamoutputs::heldOpen));
        assets::EffectsOutput *output = assets::EffectsOutput::instance();
        QVERIFY(output);
        QtSound sound;
        const assets::Sound silent(QStringLiteral("silent"), broken.fileName(), 500);
        for (int i = 0; i < 2; ++i) {  // the second time while the first may still be "playing"
            sound.play(nullptr);
            sound.play(&silent);
        }
        QCOMPARE(sound.ticksUntilQuiet(), qint64(0));
        QByteArray heard(4410 * 2, '\x55');
        QCOMPARE(output->read(heard.data(), heard.size()), heard.size());
        QCOMPARE(heard, QByteArray(4410 * 2, '\0'));
        QVERIFY(streamoutputs::openOutput(streamoutputs::noOutput));
    }

    // The port knows from the sounds' lengths, not from the output, when all have ended.
    void soundPortReckonsTheEndsFromTheLengths()
    {
        QVERIFY(streamoutputs::openOutput(streamoutputs::heldOpen));
        QtSound sound;
        QCOMPARE(sound.ticksUntilQuiet(), qint64(0));
        sound.play(nullptr);
        QCOMPARE(sound.ticksUntilQuiet(), qint64(0));
        const auto samples = [](int milliseconds) {
            return std::make_shared<const std::vector<qint16>>(std::size_t(assets::EffectsOutput::kRate) * milliseconds / 1000, 0);
        };
        const assets::Sound minute(QStringLiteral("long"), QString(), samples(60000));
        const assets::Sound blip(QStringLiteral("short"), QString(), samples(100));
        sound.play(&minute);
        sound.play(&blip);  // a shorter sound started later does not end the longer one
        const qint64 left = sound.ticksUntilQuiet();
        QVERIFY2(left > 6 && left <= 3600, qPrintable(QString::number(left)));
        assets::EffectsOutput::instance()->stop(minute.samples());
        QVERIFY(streamoutputs::openOutput(streamoutputs::noOutput));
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
