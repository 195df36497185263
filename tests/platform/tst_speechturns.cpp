// The speech queue's promise: an utterance is never interrupted. The queue runs over a speech
// engine of this test's own (the only one it can find), which takes a while over each text and
// notes every text it is given, every stop, and every text it is given while still speaking.

#define QT_STATICPLUGIN

#include "platform/SpeechQueue.h"

#include <QCoreApplication>
#include <QTest>
#include <QTextToSpeech>
#include <QTextToSpeechEngine>
#include <QTextToSpeechPlugin>
#include <QTimer>
#include <QVoice>
#include <QtPlugin>

namespace {

struct EngineLog {
    QStringList events;   // "say <text>", "done <text>", "stop", "pause"
    int interruptions = 0;  // texts given or stops asked while a text was being spoken
};
EngineLog g_engine;

constexpr int kSpeakingMilliseconds = 120;

} // namespace

class TurnEngine : public QTextToSpeechEngine {
    Q_OBJECT
public:
    using QTextToSpeechEngine::QTextToSpeechEngine;

    QList<QLocale> availableLocales() const override { return {QLocale(QLocale::English)}; }
    QList<QVoice> availableVoices() const override { return {}; }

    void say(const QString &text) override
    {
        if (m_state == QTextToSpeech::Speaking)
            ++g_engine.interruptions;
        g_engine.events << QStringLiteral("say ") + text;
        const int utterance = ++m_utterance;
        setState(QTextToSpeech::Speaking);
        QTimer::singleShot(kSpeakingMilliseconds, this, [this, text, utterance] {
            if (utterance != m_utterance || m_state != QTextToSpeech::Speaking)
                return;  // cut off meanwhile
            g_engine.events << QStringLiteral("done ") + text;
            setState(QTextToSpeech::Ready);
        });
    }
    void stop(QTextToSpeech::BoundaryHint) override
    {
        g_engine.events << QStringLiteral("stop");
        if (m_state == QTextToSpeech::Speaking)
            ++g_engine.interruptions;
        setState(QTextToSpeech::Ready);
    }
    void pause(QTextToSpeech::BoundaryHint) override
    {
        g_engine.events << QStringLiteral("pause");
        if (m_state == QTextToSpeech::Speaking)
            ++g_engine.interruptions;
    }
    void resume() override {}

    double rate() const override { return 0; }
    bool setRate(double) override { return true; }
    double pitch() const override { return 0; }
    bool setPitch(double) override { return true; }
    QLocale locale() const override { return QLocale(QLocale::English); }
    bool setLocale(const QLocale &) override { return true; }
    double volume() const override { return 1; }
    bool setVolume(double) override { return true; }
    QVoice voice() const override { return {}; }
    bool setVoice(const QVoice &) override { return true; }
    QTextToSpeech::State state() const override { return m_state; }
    QTextToSpeech::ErrorReason errorReason() const override { return QTextToSpeech::ErrorReason::NoError; }
    QString errorString() const override { return {}; }

private:
    void setState(QTextToSpeech::State state)
    {
        m_state = state;
        emit stateChanged(state);
    }

    QTextToSpeech::State m_state = QTextToSpeech::Ready;
    int m_utterance = 0;
};

class TurnEnginePlugin : public QObject, public QTextToSpeechPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.qt.speech.tts.plugin/6.0" FILE "tst_speechturns.json")
    Q_INTERFACES(QTextToSpeechPlugin)
public:
    QTextToSpeechEngine *createTextToSpeechEngine(const QVariantMap &, QObject *parent, QString *) const override
    {
        return new TurnEngine(parent);
    }
};

class TestSpeechTurns : public QObject {
    Q_OBJECT

    // Every text said, in order, each one finished before the next began.
    static QStringList inTurn(const QStringList &texts)
    {
        QStringList events;
        for (const QString &text : texts)
            events << QStringLiteral("say ") + text << QStringLiteral("done ") + text;
        return events;
    }

private slots:
    void initTestCase()
    {
        // Only this test's engine: the machine's own engines are not looked for.
        QCoreApplication::setLibraryPaths({});
        QCOMPARE(QTextToSpeech::availableEngines(), QStringList{QStringLiteral("quillgroveturns")});
    }

    void init() { g_engine = EngineLog(); }

    // The end of a game queues the spelled word, the word, a phrase and the information text
    // at once: each is heard whole, in that order.
    void textsSaidTogetherAreSpokenOneAfterTheOther()
    {
        SpeechQueue speech(&QtSpeechEngine::create);
        const QStringList texts{"C., A., T., ", "CAT.", "Way to go!", "Cats purr."};
        for (const QString &text : texts)
            speech.say(text);
        QCOMPARE(speech.pending(), qsizetype(3));  // one with the engine, the others wait
        QTRY_VERIFY_WITH_TIMEOUT(speech.idle(), 20000);
        QCOMPARE(g_engine.events, inTurn(texts));
        QCOMPARE(g_engine.interruptions, 0);
    }

    // A text said while another is being spoken (a Speech menu command in the middle of the
    // end of a game) waits until the other has been spoken.
    void aTextSaidMidUtteranceWaitsItsTurn()
    {
        SpeechQueue speech(&QtSpeechEngine::create);
        speech.say(QStringLiteral("The game is in progress."));
        QTimer::singleShot(kSpeakingMilliseconds / 3, this, [&speech] { speech.say(QStringLiteral("Planets.")); });
        QTimer::singleShot(kSpeakingMilliseconds * 4 / 3, this, [&speech] {
            speech.say(QStringLiteral("You have 4 guesses left."));
            speech.say(QStringLiteral("Way to go!"));
        });
        QTRY_VERIFY_WITH_TIMEOUT(speech.idle() && g_engine.events.size() == 8, 20000);
        QCOMPARE(g_engine.events, inTurn({"The game is in progress.", "Planets.", "You have 4 guesses left.",
                                          "Way to go!"}));
        QCOMPARE(g_engine.interruptions, 0);
    }

    // After a pause the queue speaks again, and still one text at a time.
    void theQueueStartsAgainAfterItHasRunDry()
    {
        SpeechQueue speech(&QtSpeechEngine::create);
        speech.say(QStringLiteral("One."));
        QTRY_VERIFY_WITH_TIMEOUT(speech.idle(), 20000);
        speech.say(QStringLiteral("Two."));
        speech.say(QStringLiteral("Three."));
        QTRY_VERIFY_WITH_TIMEOUT(speech.idle(), 20000);
        QCOMPARE(g_engine.events, inTurn({"One.", "Two.", "Three."}));
        QCOMPARE(g_engine.interruptions, 0);
    }
};

QTEST_GUILESS_MAIN(TestSpeechTurns)
#include "tst_speechturns.moc"

Q_IMPORT_PLUGIN(TurnEnginePlugin)
