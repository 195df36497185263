// The Qt side of the platform services, on a machine without audio device or speech daemon.

#include "assets/Sound.h"
#include "platform/QtPlatform.h"

#include <QCoreApplication>
#include <QDir>
#include <QTest>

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

    void absentAndBrokenSoundsPlayNothing()
    {
        QtSound sound;
        sound.play(nullptr);
        const assets::Sound missing(QStringLiteral("missing"), QDir::temp().filePath(QStringLiteral("no-such.wav")));
        sound.play(&missing);
        sound.play(&missing);  // again while it may still be "playing"
        QTest::qWait(50);
    }

    void resourcesFolderIsTheSiblingOfTheExecutablesFolder()
    {
        QtFolders folders;
        QDir expected(QCoreApplication::applicationDirPath());
        expected.cdUp();
        QCOMPARE(folders.resourcesFolder(), expected.filePath(QStringLiteral("Resources")));
    }
};

QTEST_MAIN(TestQtPlatform)
#include "tst_qtplatform.moc"
