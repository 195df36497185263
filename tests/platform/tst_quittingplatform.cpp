// Quitting through the game's own platform ends the event loop and silences the speech: the
// text being spoken stops, the texts waiting are dropped, and nothing handed over later is said.

#include "platform/QtPlatform.h"

#include <QCoreApplication>
#include <QTest>
#include <QTimer>

class TestQuittingPlatform : public QObject {
    Q_OBJECT

private slots:
    void quittingEndsTheLoopAndSilencesTheSpeech()
    {
        QtPlatform platform;
        Platform &ports = platform.ports();
        auto &speech = dynamic_cast<SpeechQueue &>(ports.speech);
        QVERIFY(!ports.process.quitting());
        speech.say(QStringLiteral("C., A., T., "));
        speech.say(QStringLiteral("CAT."));
        speech.say(QStringLiteral("Way to go!"));
        if (speech.idle())
            QSKIP("this machine has no speech engine");
        QCOMPARE(speech.pending(), qsizetype(2));

        QTimer::singleShot(0, this, [&ports] { ports.process.quit(0); });
        QCOMPARE(QCoreApplication::exec(), 0);
        QVERIFY(ports.process.quitting());
        QVERIFY(speech.idle());
        QCOMPARE(speech.pending(), qsizetype(0));
        speech.say(QStringLiteral("Cats purr."));
        QVERIFY(speech.idle());
    }
};

QTEST_MAIN(TestQuittingPlatform)
#include "tst_quittingplatform.moc"
