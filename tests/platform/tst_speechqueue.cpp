// The speech queue over an engine of the test's own: texts in order, one more try for a text the
// engine fails at its start, and a queue that always goes on.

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
};

class FakeEngine : public SpeechEngine {
public:
    QStringList said;
    QQueue<Outcome> outcomes;  // one per text handed over; when empty, every text is spoken
    // A text was handed over between an Error and the Ready that follows it, while the engine
    // was still stopping (flite crashes on that).
    bool handedWhileStopping = false;

    void say(const QString &text) override
    {
        said << text;
        if (m_stopping)
            handedWhileStopping = true;
        const int attempt = ++m_attempt;
        switch (outcomes.isEmpty() ? Outcome::Speaks : outcomes.dequeue()) {
        case Outcome::Speaks:
            report(QTextToSpeech::Speaking);
            QTimer::singleShot(5, this, [this, attempt] {
                if (attempt == m_attempt)
                    report(QTextToSpeech::Ready);
            });
            break;
        case Outcome::FailsAtStart:
            report(QTextToSpeech::Speaking);
            QTimer::singleShot(0, this, [this, attempt] {
                if (attempt == m_attempt)
                    fail();
            });
            break;
        case Outcome::FailsLate:
            report(QTextToSpeech::Speaking);
            QTimer::singleShot(SpeechQueue::kFailedStartMilliseconds + 300, this, [this, attempt] {
                if (attempt == m_attempt)
                    fail();
            });
            break;
        case Outcome::NoDevice:
            m_state = QTextToSpeech::Error;
            break;
        }
    }
    QTextToSpeech::State state() const override { return m_state; }

private:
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
        SpeechQueue queue([&engine, outcomes] {
            auto made = std::make_unique<FakeEngine>();
            for (const Outcome o : outcomes)
                made->outcomes.enqueue(o);
            engine = made.get();
            return std::unique_ptr<SpeechEngine>(std::move(made));
        });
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
        SpeechQueue queue([&engine] {
            auto made = std::make_unique<FakeEngine>();
            made->outcomes.enqueue(Outcome::FailsAtStart);
            engine = made.get();
            return std::unique_ptr<SpeechEngine>(std::move(made));
        });
        queue.say(QStringLiteral("CAT."));
        QTRY_COMPARE(engine->state(), QTextToSpeech::Error);
        queue.say(QStringLiteral("Better luck next time."));
        QVERIFY(!queue.idle());
        QTRY_VERIFY(queue.idle());
        QCOMPARE(engine->said, (QStringList{"CAT.", "CAT.", "Better luck next time."}));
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
