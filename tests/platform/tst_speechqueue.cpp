// The speech queue over an engine of the test's own: texts in order, one more try for a text the
// engine fails at its start, a queue that always goes on, a long text never cut by the next,
// speech held back until the effects playing have ended, and a queue that stops when closed.

#include "platform/SpeechQueue.h"

#include <QQueue>
#include <QTest>
#include <QTimer>

namespace {

// What the engine does with a text it is handed.
enum class Outcome {
    Speaks,       // reports Speaking, then Ready
    FailsAtStart, // reports Speaking, then at once Error, then Ready (flite's "Audio streaming error")
    FailsLate,    // reports Speaking, and Error only after well over the moment of the start
    NoDevice,     // is in Error and stays there, reporting nothing (no audio device)
    Silent,       // never answers at all
    TellsLength,  // reports Speaking, tells the length (lengthMilliseconds) when it tells lengths,
                  // and Ready once that has passed
    HangsAfterLength, // reports Speaking, tells a short length, and never reports Ready
};

class FakeEngine : public SpeechEngine {
public:
    QStringList said;
    QQueue<Outcome> outcomes;  // one per text handed over; when empty, every text is spoken
    int lengthMilliseconds = 0; // the length a TellsLength text tells
    int stops = 0;
    int cutOff = 0;             // texts handed over while one was being spoken
    // A text was handed over between an Error and the Ready that follows it, while the engine
    // was still stopping (flite crashes on that).
    bool handedWhileStopping = false;

    void say(const QString &text) override
    {
        said << text;
        if (m_stopping)
            handedWhileStopping = true;
        if (m_state == QTextToSpeech::Speaking)
            ++cutOff;
        const int attempt = ++m_attempt;
        switch (outcomes.isEmpty() ? Outcome::Speaks : outcomes.dequeue()) {
        case Outcome::Speaks:
            report(QTextToSpeech::Speaking);
            later(5, attempt, [this] { report(QTextToSpeech::Ready); });
            break;
        case Outcome::FailsAtStart:
            report(QTextToSpeech::Speaking);
            later(0, attempt, [this] { fail(); });
            break;
        case Outcome::FailsLate:
            report(QTextToSpeech::Speaking);
            later(SpeechQueue::kFailedStartMilliseconds + 300, attempt, [this] { fail(); });
            break;
        case Outcome::NoDevice:
            m_state = QTextToSpeech::Error;
            break;
        case Outcome::Silent:
            break;
        case Outcome::TellsLength:
            report(QTextToSpeech::Speaking);
            later(0, attempt, [this, attempt] {
                if (tells)
                    emit lengthKnown(lengthMilliseconds);
                later(lengthMilliseconds, attempt, [this] { report(QTextToSpeech::Ready); });
            });
            break;
        case Outcome::HangsAfterLength:
            report(QTextToSpeech::Speaking);
            later(0, attempt, [this] { emit lengthKnown(50); });
            break;
        }
    }
    void stop() override
    {
        ++stops;
        ++m_attempt;
        report(QTextToSpeech::Ready);
    }
    QTextToSpeech::State state() const override { return m_state; }
    bool tellsLengths() const override { return tells; }
    bool tells = true;

private:
    // Runs action after ms unless the text of that attempt has been cut off or stopped meanwhile.
    void later(int ms, int attempt, std::function<void()> action)
    {
        QTimer::singleShot(ms, this, [this, attempt, action] {
            if (attempt == m_attempt)
                action();
        });
    }
    void report(QTextToSpeech::State state)
    {
        m_state = state;
        emit stateChanged(state);
    }
    void fail()
    {
        m_stopping = true;
        report(QTextToSpeech::Error);
        QTimer::singleShot(1, this, [this] {
            m_stopping = false;
            report(QTextToSpeech::Ready);
        });
    }

    QTextToSpeech::State m_state = QTextToSpeech::Ready;
    int m_attempt = 0;
    bool m_stopping = false;
};

// Makes one FakeEngine with these outcomes and notes it in `engine`.
SpeechQueue::EngineFactory fakeEngine(FakeEngine *&engine, const QList<Outcome> &outcomes = {},
                                      int lengthMilliseconds = 0, bool tellsLengths = true)
{
    return [&engine, outcomes, lengthMilliseconds, tellsLengths] {
        auto made = std::make_unique<FakeEngine>();
        for (const Outcome o : outcomes)
            made->outcomes.enqueue(o);
        made->lengthMilliseconds = lengthMilliseconds;
        made->tells = tellsLengths;
        engine = made.get();
        return std::unique_ptr<SpeechEngine>(std::move(made));
    };
}

// The sound effects' side: how long until the effects playing now have ended, in ticks.
class FakeEffects : public SoundPort {
public:
    qint64 quietIn = 0;
    int asked = 0;
    void play(const assets::Sound *) override {}
    qint64 ticksUntilQuiet() override
    {
        ++asked;
        return quietIn;
    }
};

} // namespace

Q_DECLARE_METATYPE(QList<Outcome>)

class TestSpeechQueue : public QObject {
    Q_OBJECT

private slots:
    void textsAreSaidInOrderAndFailedStartsOnceMore_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QList<Outcome>>("outcomes");
        QTest::addColumn<QStringList>("said");
        const QStringList two{"CAT.", "Way to go!"};
        QTest::newRow("both spoken") << two << QList<Outcome>{} << two;
        QTest::newRow("fails at its start, then is spoken")
            << two << QList<Outcome>{Outcome::FailsAtStart}
            << QStringList{"CAT.", "CAT.", "Way to go!"};
        QTest::newRow("fails twice: the queue goes on")
            << two << QList<Outcome>{Outcome::FailsAtStart, Outcome::FailsAtStart}
            << QStringList{"CAT.", "CAT.", "Way to go!"};
        QTest::newRow("the second text fails once")
            << two << QList<Outcome>{Outcome::Speaks, Outcome::FailsAtStart}
            << QStringList{"CAT.", "Way to go!", "Way to go!"};
        QTest::newRow("every try fails")
            << two << QList<Outcome>(4, Outcome::FailsAtStart)
            << QStringList{"CAT.", "CAT.", "Way to go!", "Way to go!"};
        QTest::newRow("fails once spoken for a while: not said again")
            << two << QList<Outcome>{Outcome::FailsLate} << two;
        QTest::newRow("no audio device: each tried twice, none stalls")
            << two << QList<Outcome>(4, Outcome::NoDevice)
            << QStringList{"CAT.", "CAT.", "Way to go!", "Way to go!"};
    }
    void textsAreSaidInOrderAndFailedStartsOnceMore()
    {
        QFETCH(QStringList, texts);
        QFETCH(QList<Outcome>, outcomes);
        QFETCH(QStringList, said);
        FakeEngine *engine = nullptr;
        SpeechQueue queue(fakeEngine(engine, outcomes));
        QVERIFY(queue.idle());
        for (const QString &text : texts)
            queue.say(text);
        QVERIFY(engine);
        QVERIFY(!queue.idle());
        QTRY_VERIFY_WITH_TIMEOUT(queue.idle(), 20000);
        QCOMPARE(engine->said, said);
        QVERIFY2(!engine->handedWhileStopping, "a text was handed to the engine while it was still stopping");
    }

    // A text handed over after the one before has failed, before it is said once more, waits
    // its turn.
    void textsArrivingBeforeATryAgainWaitTheirTurn()
    {
        FakeEngine *engine = nullptr;
        SpeechQueue queue(fakeEngine(engine, {Outcome::FailsAtStart}));
        queue.say(QStringLiteral("CAT."));
        QTRY_COMPARE(engine->state(), QTextToSpeech::Error);
        queue.say(QStringLiteral("Better luck next time."));
        QVERIFY(!queue.idle());
        QTRY_VERIFY(queue.idle());
        QCOMPARE(engine->said, (QStringList{"CAT.", "CAT.", "Better luck next time."}));
    }

    // A text is spoken whole however long it is: the next one waits for it. Only an engine
    // that does not answer, or overruns the length it told, is left behind.
    void aTextIsGivenItsWholeLength_data()
    {
        QTest::addColumn<QList<Outcome>>("outcomes");
        QTest::addColumn<bool>("tellsLengths");
        QTest::addColumn<int>("lengthMilliseconds");
        QTest::addColumn<int>("cutOff");
        const int beyondTheTimeToAnswer = SpeechQueue::answerMilliseconds(QStringLiteral("A.")) + 1000;
        QTest::newRow("tells a length beyond the time to answer")
            << QList<Outcome>{Outcome::TellsLength} << true << beyondTheTimeToAnswer << 0;
        QTest::newRow("tells no length, speaks beyond the time to answer")
            << QList<Outcome>{Outcome::TellsLength} << false << beyondTheTimeToAnswer << 0;
        QTest::newRow("never answers") << QList<Outcome>{Outcome::Silent} << true << 0 << 0;
        QTest::newRow("tells its length and overruns it for ever")
            << QList<Outcome>{Outcome::HangsAfterLength} << true << 0 << 1;
    }
    void aTextIsGivenItsWholeLength()
    {
        QFETCH(QList<Outcome>, outcomes);
        QFETCH(bool, tellsLengths);
        QFETCH(int, lengthMilliseconds);
        QFETCH(int, cutOff);
        FakeEngine *engine = nullptr;
        SpeechQueue queue(fakeEngine(engine, outcomes, lengthMilliseconds, tellsLengths));
        queue.say(QStringLiteral("A."));
        queue.say(QStringLiteral("B."));
        QTRY_VERIFY_WITH_TIMEOUT(queue.idle(), 30000);
        QCOMPARE(engine->said, (QStringList{"A.", "B."}));
        QCOMPARE(engine->cutOff, cutOff);
    }

    // Speech that starts after a silence waits for the effects playing then (the jingle);
    // the texts behind it and effects started later hold nothing up.
    void speechAfterASilenceWaitsForThePlayingEffects_data()
    {
        QTest::addColumn<bool>("withEffects");
        QTest::addColumn<qint64>("quietIn");
        QTest::newRow("a jingle playing") << true << qint64(6);
        QTest::newRow("nothing playing, or no audio output") << true << qint64(0);
        QTest::newRow("no effects to wait for") << false << qint64(6);
    }
    void speechAfterASilenceWaitsForThePlayingEffects()
    {
        QFETCH(bool, withEffects);
        QFETCH(qint64, quietIn);
        FakeEngine *engine = nullptr;
        SpeechQueue queue(fakeEngine(engine));
        FakeEffects effects;
        effects.quietIn = quietIn;
        if (withEffects)
            queue.holdForEffects(&effects);
        const bool held = withEffects && quietIn > 0;

        queue.say(QStringLiteral("CAT."));
        queue.say(QStringLiteral("Way to go!"));
        QCOMPARE(effects.asked, withEffects ? 1 : 0);  // asked for the first text only
        QCOMPARE(engine == nullptr, held);
        QVERIFY(!queue.idle());
        QTRY_VERIFY_WITH_TIMEOUT(queue.idle(), 20000);
        QCOMPARE(engine->said, (QStringList{"CAT.", "Way to go!"}));
        QCOMPARE(effects.asked, withEffects ? 1 : 0);

        // Silent again: the next text waits for the effects playing then.
        queue.say(QStringLiteral("Cats purr."));
        QCOMPARE(effects.asked, withEffects ? 2 : 0);
        QCOMPARE(engine->said.size(), held ? 2 : 3);
        QTRY_VERIFY_WITH_TIMEOUT(queue.idle(), 20000);
        QCOMPARE(engine->said.last(), QStringLiteral("Cats purr."));
    }

    // When the program ends the queue falls silent at once: what is spoken stops, what waits
    // is dropped, and nothing handed over later is said.
    void closingStopsEverything_data()
    {
        QTest::addColumn<qint64>("quietIn");
        QTest::addColumn<QList<Outcome>>("outcomes");
        QTest::addColumn<QStringList>("saidBeforeClosing");
        QTest::newRow("while a text is spoken") << qint64(0) << QList<Outcome>{Outcome::TellsLength}
                                                << QStringList{"C., A., T., "};
        QTest::newRow("while held for a jingle") << qint64(600) << QList<Outcome>{} << QStringList{};
        QTest::newRow("before a failed text is said once more")
            << qint64(0) << QList<Outcome>{Outcome::FailsAtStart} << QStringList{"C., A., T., "};
    }
    void closingStopsEverything()
    {
        QFETCH(qint64, quietIn);
        QFETCH(QList<Outcome>, outcomes);
        QFETCH(QStringList, saidBeforeClosing);
        FakeEngine *engine = nullptr;
        SpeechQueue queue(fakeEngine(engine, outcomes, 300));
        FakeEffects effects;
        effects.quietIn = quietIn;
        queue.holdForEffects(&effects);
        queue.say(QStringLiteral("C., A., T., "));
        queue.say(QStringLiteral("CAT."));
        queue.say(QStringLiteral("Way to go!"));
        if (outcomes.value(0) == Outcome::FailsAtStart)
            QTRY_COMPARE(engine->state(), QTextToSpeech::Error);

        queue.close();
        QVERIFY(queue.idle());
        QCOMPARE(queue.pending(), qsizetype(0));
        if (engine) {
            QCOMPARE(engine->stops, 1);
            QCOMPARE(engine->state(), QTextToSpeech::Ready);
        }
        queue.say(QStringLiteral("Cats purr."));
        QVERIFY(queue.idle());
        QTest::qWait(500);  // past the length told, the hold's first ticks and the pause
        QCOMPARE(engine ? engine->said : QStringList{}, saidBeforeClosing);
        QCOMPARE(effects.asked, 1);
    }

    void withoutAnEngineTextsAreDropped()
    {
        int made = 0;
        SpeechQueue queue([&made] {
            ++made;
            return std::unique_ptr<SpeechEngine>();
        });
        queue.say(QStringLiteral("CAT."));
        queue.say(QStringLiteral("Way to go!"));
        QVERIFY(queue.idle());
        QCOMPARE(made, 1);  // looked for once
    }
};

QTEST_MAIN(TestSpeechQueue)
#include "tst_speechqueue.moc"
