// The game's own flite voice: texts become samples of the effects stream, the engine is Speaking
// for as long as they play and Ready after, and the speech queue over it says texts one after
// the other. No audio device here: the engine keeps the same time without one.

#include "platform/FliteSpeechEngine.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdlib>

namespace {

using States = QList<QTextToSpeech::State>;

States statesOf(const QSignalSpy &spy)
{
    States states;
    for (const QList<QVariant> &args : spy)
        states << args.at(0).value<QTextToSpeech::State>();
    return states;
}

const QString kLong = QStringLiteral("Sorry, the word was ELEPHANT. Better luck next time.");

// Forwards to the game's engine and notes what the queue does with it.
class NotingEngine : public SpeechEngine {
public:
    explicit NotingEngine(std::unique_ptr<SpeechEngine> engine) : m_engine(std::move(engine))
    {
        connect(m_engine.get(), &SpeechEngine::stateChanged, this, [this](QTextToSpeech::State state) {
            if (state == QTextToSpeech::Ready)
                events << QStringLiteral("done ") + m_text;
            emit stateChanged(state);
        });
        connect(m_engine.get(), &SpeechEngine::lengthKnown, this, &SpeechEngine::lengthKnown);
    }
    void say(const QString &text) override
    {
        if (m_engine->state() == QTextToSpeech::Speaking)
            ++interruptions;
        m_text = text;
        events << QStringLiteral("say ") + text;
        m_engine->say(text);
    }
    void stop() override { m_engine->stop(); }
    QTextToSpeech::State state() const override { return m_engine->state(); }
    bool tellsLengths() const override { return m_engine->tellsLengths(); }

    QStringList events;
    int interruptions = 0;

private:
    std::unique_ptr<SpeechEngine> m_engine;
    QString m_text;
};

} // namespace

class TestFliteSpeech : public QObject {
    Q_OBJECT

    std::unique_ptr<SpeechEngine> m_engine;

private slots:
    void initTestCase()
    {
        qRegisterMetaType<QTextToSpeech::State>();
        QVERIFY2(FliteSpeechEngine::create(), "the game's flite voice (flite1-dev) cannot be loaded");
    }

    void init() { m_engine = FliteSpeechEngine::create(); }
    void cleanup() { m_engine.reset(); }

    // The speech's waits (a text's length, the hold behind a jingle, the time given to an
    // engine) are on precise timers: a coarse timer may fire up to 5% early, which started the
    // next text over the last half second of a long one, or speech over a jingle's end.
    void speechWaitsNeverEndEarly_data()
    {
        QTest::addColumn<QString>("owner");
        QTest::newRow("the flite engine") << QStringLiteral("engine");
        QTest::newRow("the speech queue") << QStringLiteral("queue");
    }
    void speechWaitsNeverEndEarly()
    {
        QFETCH(QString, owner);
        SpeechQueue queue([] { return FliteSpeechEngine::create(); });
        QObject *object = owner == QLatin1String("engine") ? static_cast<QObject *>(m_engine.get()) : &queue;
        const QList<QTimer *> timers = object->findChildren<QTimer *>(Qt::FindDirectChildrenOnly);
        QVERIFY(!timers.isEmpty());
        for (const QTimer *timer : timers)
            QCOMPARE(timer->timerType(), Qt::PreciseTimer);
    }

    // A text is the voice speaking it: sound, not silence, lasting about as long as it takes
    // to say; a text with nothing to say gives nothing.
    void textsBecomeSamplesOfTheirLength_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("shortestMs");
        QTest::addColumn<int>("longestMs");
        QTest::newRow("a word") << QStringLiteral("CAT.") << 300 << 2000;
        QTest::newRow("a spelled word") << QStringLiteral("C., A., T., ") << 600 << 4000;
        QTest::newRow("a phrase") << QStringLiteral("You got it, well done.") << 800 << 4000;
        QTest::newRow("a long sentence") << kLong << 2000 << 8000;
        QTest::newRow("accented letters") << QStringLiteral("Crème brûlée.") << 300 << 4000;
        QTest::newRow("empty") << QString() << 0 << 0;
        QTest::newRow("blanks") << QStringLiteral("   ") << 0 << 0;
    }
    void textsBecomeSamplesOfTheirLength()
    {
        QFETCH(QString, text);
        QFETCH(int, shortestMs);
        QFETCH(int, longestMs);
        const assets::EffectsOutput::Samples samples = FliteSpeechEngine::synthesize(text);
        const int ms = FliteSpeechEngine::milliseconds(samples);
        QVERIFY2(ms >= shortestMs && ms <= longestMs, qPrintable(QString::number(ms)));
        if (longestMs == 0) {
            QVERIFY(!samples || samples->empty());
            return;
        }
        const qint16 peak = *std::max_element(samples->begin(), samples->end(),
                                              [](qint16 a, qint16 b) { return std::abs(a) < std::abs(b); });
        QVERIFY2(std::abs(peak) > 3000, "the samples are (nearly) silent");
    }

    // Speaking from the text on, still speaking halfway through it, Ready once it has played.
    void speaksForAsLongAsTheTextPlays()
    {
        const QString text = QStringLiteral("You got it, well done.");
        const int ms = FliteSpeechEngine::milliseconds(FliteSpeechEngine::synthesize(text));
        QSignalSpy spy(m_engine.get(), &SpeechEngine::stateChanged);
        QTextToSpeech::State halfway = QTextToSpeech::Error;
        m_engine->say(text);
        QTimer::singleShot(ms / 2, this, [&] { halfway = m_engine->state(); });
        QCOMPARE(m_engine->state(), QTextToSpeech::Speaking);
        QTRY_COMPARE_WITH_TIMEOUT(m_engine->state(), QTextToSpeech::Ready, 20000);
        QTRY_VERIFY(halfway != QTextToSpeech::Error);  // the halfway look has been taken
        QCOMPARE(halfway, QTextToSpeech::Speaking);
        QCOMPARE(statesOf(spy), (States{QTextToSpeech::Speaking, QTextToSpeech::Ready}));
    }

    // Once synthesized, a text's length is told: the time it plays, whatever its number of
    // characters (a word spelled out letter by letter takes far longer than its letters say).
    void theLengthOfATextIsTold()
    {
        const QString text = QStringLiteral("XQZWKJ.");
        const int ms = FliteSpeechEngine::milliseconds(FliteSpeechEngine::synthesize(text));
        QVERIFY(m_engine->tellsLengths());
        QSignalSpy lengths(m_engine.get(), &SpeechEngine::lengthKnown);
        m_engine->say(text);
        QTRY_COMPARE_WITH_TIMEOUT(lengths.size(), 1, 20000);
        QCOMPARE(lengths.at(0).at(0).toLongLong(), qint64(ms));
        QCOMPARE(m_engine->state(), QTextToSpeech::Speaking);
    }

    // Stopped while the text is still being synthesized: Ready at once, and the text, when its
    // samples arrive, is neither played nor told.
    void stopDropsATextStillBeingSynthesized()
    {
        QSignalSpy spy(m_engine.get(), &SpeechEngine::stateChanged);
        QSignalSpy lengths(m_engine.get(), &SpeechEngine::lengthKnown);
        m_engine->say(kLong);
        m_engine->stop();
        QCOMPARE(m_engine->state(), QTextToSpeech::Ready);
        // One text is synthesized at a time: this one's length comes after the stopped one's
        // samples have been handed back.
        m_engine->say(QStringLiteral("CAT."));
        QTRY_COMPARE_WITH_TIMEOUT(lengths.size(), 1, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(m_engine->state(), QTextToSpeech::Ready, 20000);
        const int catMs = FliteSpeechEngine::milliseconds(FliteSpeechEngine::synthesize(QStringLiteral("CAT.")));
        QCOMPARE(lengths.at(0).at(0).toLongLong(), qint64(catMs));
        QCOMPARE(statesOf(spy), (States{QTextToSpeech::Speaking, QTextToSpeech::Ready, QTextToSpeech::Speaking,
                                        QTextToSpeech::Ready}));
    }

    // An engine that goes while it synthesizes (the program ending) waits for nothing; the
    // samples that come afterwards go nowhere, and the next engine speaks as usual.
    void anEngineGoneMidSynthesisLeavesTheSamplesUnheard()
    {
        m_engine->say(kLong);
        QTest::qWait(20);  // its synthesis is under way
        m_engine.reset();
        m_engine = FliteSpeechEngine::create();
        QSignalSpy lengths(m_engine.get(), &SpeechEngine::lengthKnown);
        m_engine->say(QStringLiteral("CAT."));
        QTRY_COMPARE_WITH_TIMEOUT(m_engine->state(), QTextToSpeech::Ready, 20000);
        QCOMPARE(lengths.size(), 1);
    }

    // A text handed over mid-text cuts the first off: one Ready, when the second has played,
    // long before the first would have ended, and nothing of the first after it.
    void aSecondTextCutsTheFirstOff()
    {
        const int longMs = FliteSpeechEngine::milliseconds(FliteSpeechEngine::synthesize(kLong));
        QSignalSpy spy(m_engine.get(), &SpeechEngine::stateChanged);
        bool longWouldHaveEnded = false;
        QTimer::singleShot(longMs, this, [&] { longWouldHaveEnded = true; });
        m_engine->say(kLong);
        QTest::qWait(50);
        m_engine->say(QStringLiteral("CAT."));
        QTRY_COMPARE_WITH_TIMEOUT(m_engine->state(), QTextToSpeech::Ready, 20000);
        QVERIFY(!longWouldHaveEnded);
        QTRY_VERIFY_WITH_TIMEOUT(longWouldHaveEnded, 20000);
        QTest::qWait(200);
        QCOMPARE(statesOf(spy), (States{QTextToSpeech::Speaking, QTextToSpeech::Ready}));
    }

    // A text with nothing to say is done at once, and cuts off one being spoken.
    void anEmptyTextIsReadyAtOnce_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("blanks") << QStringLiteral("  ");
    }
    void anEmptyTextIsReadyAtOnce()
    {
        QFETCH(QString, text);
        QSignalSpy spy(m_engine.get(), &SpeechEngine::stateChanged);
        m_engine->say(text);
        QCOMPARE(m_engine->state(), QTextToSpeech::Ready);
        QVERIFY(spy.isEmpty());  // it was Ready already

        m_engine->say(QStringLiteral("CAT."));
        m_engine->say(text);
        QCOMPARE(m_engine->state(), QTextToSpeech::Ready);
        QTest::qWait(FliteSpeechEngine::milliseconds(FliteSpeechEngine::synthesize(QStringLiteral("CAT."))) + 300);
        QCOMPARE(statesOf(spy), (States{QTextToSpeech::Speaking, QTextToSpeech::Ready}));
    }

    // The end of a game queues the spelled word, the word and a phrase at once: the queue over
    // the game's voice says each whole, in that order.
    void theQueueSaysTextsOneAfterTheOther()
    {
        NotingEngine *noting = nullptr;
        SpeechQueue speech([&noting] {
            auto engine = std::make_unique<NotingEngine>(FliteSpeechEngine::create());
            noting = engine.get();
            return engine;
        });
        const QStringList texts{"C., A., T., ", "CAT.", "You got it, well done."};
        for (const QString &text : texts)
            speech.say(text);
        QTRY_VERIFY_WITH_TIMEOUT(speech.idle(), 30000);
        QVERIFY(noting);
        QStringList inTurn;
        for (const QString &text : texts)
            inTurn << QStringLiteral("say ") + text << QStringLiteral("done ") + text;
        QCOMPARE(noting->events, inTurn);
        QCOMPARE(noting->interruptions, 0);
    }
};

QTEST_GUILESS_MAIN(TestFliteSpeech)
#include "tst_flitespeech.moc"
