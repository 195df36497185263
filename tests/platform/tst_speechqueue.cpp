// The speech queue over an engine of the test's own: texts in order, one more try for a text the
// engine fails at its start, a queue that always goes on, a long text never cut by the next,
// speech that starts at once with the text behind it made ready, and a queue that stops when
// closed.

#include "platform/SpeechQueue.h"

#include <QPointer>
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
    ReadyFirst,   // reports Ready before it begins (a Ready left over from the text before), then
                  // as TellsLength
    SpeaksUntold, // reports Speaking, and then neither a length nor Ready
    Unavailable,  // reports Speaking, then tells that it cannot speak at all, then Ready
};

class FakeEngine : public SpeechEngine {
public:
    QStringList said;
    QStringList prepared;      // the texts the engine was told come next, in order
    QQueue<Outcome> outcomes;  // one per text handed over; when empty, every text is spoken
    int lengthMilliseconds = 0; // the length a TellsLength text tells
    int stops = 0;
    // Texts handed over before the one before had ended (Ready after it began, its failure's
    // Ready, or a stop).
    int cutOff = 0;
    // A text was handed over between an Error and the Ready that follows it, while the engine
    // was still stopping (flite crashes on that).
    bool handedWhileStopping = false;

    void say(const QString &text) override
    {
        said << text;
        if (m_stopping)
            handedWhileStopping = true;
        if (!m_ended)
            ++cutOff;
        m_ended = false;
        m_began = false;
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
            m_ended = true;  // never begun
            break;
        case Outcome::Silent:
            break;
        case Outcome::TellsLength:
            report(QTextToSpeech::Speaking);
            later(0, attempt, [this, attempt] { speakTellingLength(attempt); });
            break;
        case Outcome::ReadyFirst:
            report(QTextToSpeech::Ready);
            later(0, attempt, [this, attempt] {
                report(QTextToSpeech::Speaking);
                speakTellingLength(attempt);
            });
            break;
        case Outcome::SpeaksUntold:
            report(QTextToSpeech::Speaking);
            break;
        case Outcome::Unavailable:
            report(QTextToSpeech::Speaking);
            later(0, attempt, [this] {
                emit unavailable();
                report(QTextToSpeech::Ready);
            });
            break;
        case Outcome::HangsAfterLength:
            report(QTextToSpeech::Speaking);
            later(0, attempt, [this] { emit lengthKnown(50); });
            break;
        }
    }
    void prepare(const QString &text) override { prepared << text; }
    void stop() override
    {
        ++stops;
        ++m_attempt;
        m_ended = true;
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
        if (state != QTextToSpeech::Ready)
            m_began = true;
        else if (m_began)
            m_ended = true;
        emit stateChanged(state);
    }
    void speakTellingLength(int attempt)
    {
        if (tells)
            emit lengthKnown(lengthMilliseconds);
        later(lengthMilliseconds, attempt, [this] { report(QTextToSpeech::Ready); });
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
    bool m_began = false;  // the text being handled has begun (Speaking or Error)
    bool m_ended = true;   // ... and has ended since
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
        QTest::newRow("reports Ready before it begins, then speaks beyond the time to answer")
            << QList<Outcome>{Outcome::ReadyFirst} << true << beyondTheTimeToAnswer << 0;
        QTest::newRow("never answers") << QList<Outcome>{Outcome::Silent} << true << 0 << 1;
        QTest::newRow("tells its length and overruns it for ever")
            << QList<Outcome>{Outcome::HangsAfterLength} << true << 0 << 1;
        // An engine that tells lengths is not given the long time of one that does not: without
        // a length it must be done within the time to answer.
        QTest::newRow("tells lengths, begins, and never tells this one's")
            << QList<Outcome>{Outcome::SpeaksUntold} << true << 0 << 1;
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

    // Speech starts as soon as it is handed over, after a silence too: nothing holds it back.
    // While a text is spoken the engine is told the text behind it, the next one only, so it
    // can have it ready; the last text has nothing behind it.
    void speechStartsAtOnceAndTheNextTextIsMadeReady_data()
    {
        QTest::addColumn<QStringList>("atOnce");    // handed over together
        QTest::addColumn<QStringList>("midText");   // handed over while the first is spoken
        QTest::addColumn<QStringList>("prepared");
        QTest::newRow("one text") << QStringList{"CAT."} << QStringList{} << QStringList{};
        QTest::newRow("the end of a game")
            << QStringList{"C., A., T., ", "CAT.", "Way to go!"} << QStringList{}
            << QStringList{"CAT.", "Way to go!"};
        QTest::newRow("a text handed over while one is spoken")
            << QStringList{"CAT."} << QStringList{"Way to go!"} << QStringList{"Way to go!"};
        QTest::newRow("two handed over while one is spoken: the first of them")
            << QStringList{"CAT."} << QStringList{"Way to go!", "Cats purr."}
            << QStringList{"Way to go!", "Cats purr."};
    }
    void speechStartsAtOnceAndTheNextTextIsMadeReady()
    {
        QFETCH(QStringList, atOnce);
        QFETCH(QStringList, midText);
        QFETCH(QStringList, prepared);
        FakeEngine *engine = nullptr;
        SpeechQueue queue(fakeEngine(engine, {Outcome::TellsLength}, 200));
        for (const QString &text : atOnce)
            queue.say(text);
        QVERIFY(engine);
        QCOMPARE(engine->said, QStringList{atOnce.first()});  // at once, not from a timer
        for (const QString &text : midText)
            queue.say(text);
        QTRY_VERIFY_WITH_TIMEOUT(queue.idle(), 20000);
        QCOMPARE(engine->said, atOnce + midText);
        QCOMPARE(engine->prepared, prepared);

        // After a silence, again at once.
        queue.say(QStringLiteral("Again."));
        QCOMPARE(engine->said.last(), QStringLiteral("Again."));
        QTRY_VERIFY_WITH_TIMEOUT(queue.idle(), 20000);
    }

    // When the program ends the queue falls silent at once: what is spoken stops, what waits
    // is dropped, and nothing handed over later is said.
    void closingStopsEverything_data()
    {
        QTest::addColumn<QList<Outcome>>("outcomes");
        QTest::newRow("while a text is spoken") << QList<Outcome>{Outcome::TellsLength};
        QTest::newRow("before a failed text is said once more") << QList<Outcome>{Outcome::FailsAtStart};
    }
    void closingStopsEverything()
    {
        QFETCH(QList<Outcome>, outcomes);
        FakeEngine *engine = nullptr;
        SpeechQueue queue(fakeEngine(engine, outcomes, 300));
        queue.say(QStringLiteral("C., A., T., "));
        queue.say(QStringLiteral("CAT."));
        queue.say(QStringLiteral("Way to go!"));
        if (outcomes.value(0) == Outcome::FailsAtStart)
            QTRY_COMPARE(engine->state(), QTextToSpeech::Error);

        queue.close();
        QVERIFY(queue.idle());
        QCOMPARE(queue.pending(), qsizetype(0));
        QCOMPARE(engine->stops, 1);
        QCOMPARE(engine->state(), QTextToSpeech::Ready);
        queue.say(QStringLiteral("Cats purr."));
        QVERIFY(queue.idle());
        QTest::qWait(500);  // past the length told and the pause
        QCOMPARE(engine->said, QStringList{"C., A., T., "});
    }

    // An engine that finds it cannot speak at all (the game's voice is missing) is put aside:
    // the factory makes one more, which says every text from the one being said. Only one
    // more: when that one cannot speak either, the queue goes on without a word.
    void anEngineThatCannotSpeakIsReplacedOnce_data()
    {
        QTest::addColumn<QList<Outcome>>("second");  // the outcomes of the engine made second
        QTest::addColumn<QStringList>("saidBySecond");
        QTest::addColumn<int>("made");
        QTest::newRow("the next engine speaks") << QList<Outcome>{} << QStringList{"CAT.", "Way to go!"} << 2;
        QTest::newRow("the next cannot speak either")
            << QList<Outcome>(2, Outcome::Unavailable) << QStringList{"CAT.", "Way to go!"} << 2;
    }
    void anEngineThatCannotSpeakIsReplacedOnce()
    {
        QFETCH(QList<Outcome>, second);
        QFETCH(QStringList, saidBySecond);
        QFETCH(int, made);
        QList<QPointer<FakeEngine>> engines;
        SpeechQueue queue([&] {
            auto engine = std::make_unique<FakeEngine>();
            const QList<Outcome> outcomes = engines.isEmpty() ? QList<Outcome>{Outcome::Unavailable} : second;
            for (const Outcome o : outcomes)
                engine->outcomes.enqueue(o);
            engines << engine.get();
            return std::unique_ptr<SpeechEngine>(engine.release());
        });
        queue.say(QStringLiteral("CAT."));
        queue.say(QStringLiteral("Way to go!"));
        QTRY_VERIFY_WITH_TIMEOUT(queue.idle(), 20000);
        QCOMPARE(engines.size(), made);
        QVERIFY(engines.last());
        QCOMPARE(engines.last()->said, saidBySecond);
        QTRY_VERIFY(!engines.first());  // put aside for good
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
