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

    // The port knows from the sounds' lengths, not from the output, when all have ended: with
    // no audio device nothing is heard, yet the lengths still count.
    void soundPortReckonsTheEndsFromTheLengths()
    {
        QtSound sound;
        QCOMPARE(sound.ticksUntilQuiet(), qint64(0));
        sound.play(nullptr);
        QCOMPARE(sound.ticksUntilQuiet(), qint64(0));
        const assets::Sound minute(QStringLiteral("long"), QString(), 60000);
        const assets::Sound blip(QStringLiteral("short"), QString(), 100);
        sound.play(&minute);
        sound.play(&blip);  // a shorter sound started later does not end the longer one
        const qint64 left = sound.ticksUntilQuiet();
        QVERIFY2(left > 6 && left <= 3600, qPrintable(QString::number(left)));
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
