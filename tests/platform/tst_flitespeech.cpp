// The game's own flite voice: texts become samples of the sound stream, the engine is Speaking
// until the stream has played them and Ready after, and the speech queue over it says texts one
// after the other, never one under another. The stream is read by the test itself where it
// listens; elsewhere it has no output, and the engine keeps the samples' time without one.

#include "platform/FliteSpeechEngine.h"
#include "support/StreamOutputs.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QtEndian>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <optional>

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

// Forwards to the game's engine and notes what the queue does with it: each text handed over
// ("say"), each text whose samples start ("play") and each text done ("done"), with where the
// listening test was in the stream then (frames read so far).
class NotingEngine : public SpeechEngine {
public:
    explicit NotingEngine(std::unique_ptr<SpeechEngine> engine, std::function<qsizetype()> position = {})
        : m_engine(std::move(engine)), m_position(std::move(position))
    {
        connect(m_engine.get(), &SpeechEngine::stateChanged, this, [this](QTextToSpeech::State state) {
            if (state == QTextToSpeech::Ready) {
                note(QStringLiteral("done ") + m_text);
                playing = false;
            }
            emit stateChanged(state);
        });
        connect(m_engine.get(), &SpeechEngine::lengthKnown, this, [this](qint64 ms) {
            note(QStringLiteral("play ") + m_text);
            playing = true;
            emit lengthKnown(ms);
        });
    }
    void say(const QString &text) override
    {
        if (m_engine->state() == QTextToSpeech::Speaking)
            ++interruptions;
        m_text = text;
        note(QStringLiteral("say ") + text);
        m_engine->say(text);
    }
    void prepare(const QString &text) override { m_engine->prepare(text); }
    void stop() override { m_engine->stop(); }
    QTextToSpeech::State state() const override { return m_engine->state(); }
    bool tellsLengths() const override { return m_engine->tellsLengths(); }

    QStringList events;
    QHash<QString, qsizetype> at;  // event -> frames read when it happened
    int interruptions = 0;
    bool playing = false;  // the current text's samples are in the stream

private:
    void note(const QString &event)
    {
        events << event;
        if (m_position)
            at.insert(event, m_position());
    }

    std::unique_ptr<SpeechEngine> m_engine;
    std::function<qsizetype()> m_position;
    QString m_text;
};

// The test as the audio output: a stream held open that the test reads itself, a piece at a
// time, keeping what it heard. Between pieces the events of this thread run (the stream tells
// a text heard while it is read, and the engine hears of it from its event loop).
class Listener {
public:
    static constexpr qsizetype kPiece = 441;  // 10 ms

    bool open()
    {
        if (!streamoutputs::openOutput(streamoutputs::heldOpen))
            return false;
        m_output = assets::SoundStream::mixer();
        return m_output;
    }
    ~Listener() { streamoutputs::openOutput(streamoutputs::noOutput); }

    assets::SoundMixer &output() { return *m_output; }
    qsizetype position() const { return qsizetype(heard.size()); }

    void readPiece(qsizetype frames = kPiece)
    {
        const std::size_t from = heard.size();
        heard.resize(from + std::size_t(frames));
        m_output->mix(heard.data() + from, frames);
        QCoreApplication::processEvents();
    }
    // Reads while playing() holds and lets events run while it does not, until done() holds;
    // at frame stallAt it stops reading for stallMs, as a stalled audio output does. False when
    // done() never came.
    bool listen(const std::function<bool()> &playing, const std::function<bool()> &done, qsizetype stallAt = -1,
                int stallMs = 0, const std::function<void()> &afterStall = {}, qsizetype piece = kPiece)
    {
        QElapsedTimer wall;
        wall.start();
        while (!done()) {
            if (wall.elapsed() > 60000)
                return false;
            if (!playing()) {
                QTest::qWait(1);
                continue;
            }
            if (stallAt >= 0 && position() >= stallAt) {
                stallAt = -1;
                QTest::qWait(stallMs);
                if (afterStall)
                    afterStall();
            }
            readPiece(piece);
        }
        return true;
    }
    // The last frame heard that is not silence; -1 for none.
    qsizetype lastSound() const
    {
        for (qsizetype i = position() - 1; i >= 0; --i)
            if (heard[std::size_t(i)] != 0)
                return i;
        return -1;
    }

    std::vector<qint16> heard;

private:
    assets::SoundMixer *m_output = nullptr;
};

// A voice of the test's own for the engine: it notes each text it is handed, in turn, and
// answers 20 ms of sound (or nothing at all, as a voice whose libraries are missing). While held
// it keeps the text it was handed until released, as the real voice takes its time over a text.
class TestVoice {
public:
    explicit TestVoice(bool missing = false) { m_state->missing = missing; }
    ~TestVoice() { release(); }  // no synthesis thread is left waiting

    FliteSpeechEngine::Voice voice() const
    {
        return [state = m_state](const QByteArray &said) -> std::optional<FliteSpeechEngine::Samples> {
            std::unique_lock<std::mutex> locked(state->lock);
            state->handed << QString::fromLatin1(said);
            state->wake.wait(locked, [&] { return !state->held; });
            ++state->answered;
            if (state->missing)
                return std::nullopt;
            return std::make_shared<const std::vector<qint16>>(std::size_t(assets::SoundMixer::kRate / 50), qint16(3000));
        };
    }
    void hold() { set(true); }
    void release() { set(false); }
    QStringList handed() const
    {
        std::lock_guard<std::mutex> locked(m_state->lock);
        return m_state->handed;
    }
    // Every text handed has been answered.
    bool answeredAll() const
    {
        std::lock_guard<std::mutex> locked(m_state->lock);
        return m_state->answered == m_state->handed.size();
    }

private:
    void set(bool held)
    {
        std::lock_guard<std::mutex> locked(m_state->lock);
        m_state->held = held;
        m_state->wake.notify_all();
    }
    struct State {
        std::mutex lock;
        std::condition_variable wake;
        QStringList handed;
        qsizetype answered = 0;
        bool held = false;
        bool missing = false;
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

// The level of a tone of hertz in heard[from, from + frames), by its Fourier coefficient.
double toneLevel(const std::vector<qint16> &heard, qsizetype from, qsizetype frames, double hertz)
{
    double re = 0, im = 0;
    for (qsizetype i = from; i < from + frames && i < qsizetype(heard.size()); ++i) {
        const double phase = 2 * M_PI * hertz * double(i) / assets::SoundMixer::kRate;
        re += heard[std::size_t(i)] * std::cos(phase);
        im += heard[std::size_t(i)] * std::sin(phase);
    }
    return 2 * std::hypot(re, im) / double(frames);
}

} // namespace

class TestFliteSpeech : public QObject {
    Q_OBJECT

    std::unique_ptr<SpeechEngine> m_engine;

private slots:
    void initTestCase()
    {
        qRegisterMetaType<QTextToSpeech::State>();
        const assets::SoundMixer::Samples samples = FliteSpeechEngine::synthesize(QStringLiteral("CAT."));
        QVERIFY2(samples && !samples->empty(), "the game's flite voice (flite1-dev) cannot be loaded");
    }

    void init()
    {
        // No output unless the test listens itself, audio device or not.
        QVERIFY(streamoutputs::openOutput(streamoutputs::noOutput));
        m_engine = FliteSpeechEngine::create();
    }
    void cleanup() { m_engine.reset(); }

    // A text ends when the stream has played its samples, not when a clock says they should
    // have: an output that stalls midway (stops reading for longer than the whole text takes)
    // holds the end back, and once the engine is Ready nothing of the text is left to hear.
    void aTextEndsOnlyOnceItsSamplesWereHeard_data()
    {
        QTest::addColumn<bool>("stall");
        QTest::newRow("read steadily") << false;
        QTest::newRow("the output stalls midway") << true;
    }
    void aTextEndsOnlyOnceItsSamplesWereHeard()
    {
        QFETCH(bool, stall);
        Listener listener;
        QVERIFY(listener.open());
        QSignalSpy lengths(m_engine.get(), &SpeechEngine::lengthKnown);
        m_engine->say(QStringLiteral("You got it, well done."));
        QTRY_COMPARE_WITH_TIMEOUT(lengths.size(), 1, 20000);  // its samples are in the stream
        const qint64 ms = lengths.at(0).at(0).toLongLong();
        const qsizetype frames = qsizetype(ms * assets::SoundMixer::kRate / 1000);

        // Read in pieces shorter than the stream's delay, so an end told as the last sample is
        // mixed, before it has left the stream, shows.
        constexpr qsizetype piece = assets::SoundMixer::kDelayFrames / 2;
        bool speakingAfterStall = false;
        QVERIFY(listener.listen([] { return true; }, [&] { return m_engine->state() == QTextToSpeech::Ready; },
                                stall ? frames / 2 : -1, int(ms) + 500,
                                [&] { speakingAfterStall = m_engine->state() == QTextToSpeech::Speaking; }, piece));
        if (stall)
            QVERIFY2(speakingAfterStall, "the text ended while the output was stalled");
        const qsizetype readWhenReady = listener.position();
        for (int i = 0; i < 30; ++i)
            listener.readPiece();
        // The text was mixed from the first piece read, and every sample leaves the stream
        // kDelayFrames after it is mixed: it is done once its last sample has been read, and in
        // the piece that read it, not a moment later (frames is the length told, in whole
        // milliseconds: at most a millisecond over the samples).
        const qsizetype last = listener.lastSound();
        QVERIFY2(last >= frames * 9 / 10, "the text was not heard whole");
        QVERIFY2(readWhenReady > last,
                 qPrintable(QStringLiteral("done at frame %1, its last sample heard at %2").arg(readWhenReady).arg(last)));
        QVERIFY2(readWhenReady <= frames + assets::SoundMixer::kDelayFrames + piece,
                 qPrintable(QStringLiteral("done at frame %1, the text ends at %2")
                                .arg(readWhenReady)
                                .arg(frames + assets::SoundMixer::kDelayFrames)));
    }

    // Without an audio output nothing is heard, and the engine keeps the samples' time: it is
    // done after its length was told, and whoever waits for it goes on.
    void withoutAnOutputATextKeepsItsTime()
    {
        QSignalSpy spy(m_engine.get(), &SpeechEngine::stateChanged);
        QSignalSpy lengths(m_engine.get(), &SpeechEngine::lengthKnown);
        m_engine->say(QStringLiteral("You got it, well done."));
        QCOMPARE(m_engine->state(), QTextToSpeech::Speaking);
        QTRY_COMPARE_WITH_TIMEOUT(m_engine->state(), QTextToSpeech::Ready, 20000);
        QCOMPARE(lengths.size(), 1);
        QCOMPARE(statesOf(spy), (States{QTextToSpeech::Speaking, QTextToSpeech::Ready}));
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
        QTest::newRow("a lone accented letter") << QStringLiteral("É.") << 150 << 2000;
        QTest::newRow("empty") << QString() << 0 << 0;
        QTest::newRow("blanks") << QStringLiteral("   ") << 0 << 0;
    }
    void textsBecomeSamplesOfTheirLength()
    {
        QFETCH(QString, text);
        QFETCH(int, shortestMs);
        QFETCH(int, longestMs);
        const assets::SoundMixer::Samples samples = FliteSpeechEngine::synthesize(text);
        const int ms = assets::playingMilliseconds(samples);
        QVERIFY2(ms >= shortestMs && ms <= longestMs, qPrintable(QString::number(ms)));
        if (longestMs == 0) {
            QVERIFY(!samples || samples->empty());
            return;
        }
        const qint16 peak = *std::max_element(samples->begin(), samples->end(),
                                              [](qint16 a, qint16 b) { return std::abs(a) < std::abs(b); });
        QVERIFY2(std::abs(peak) > 3000, "the samples are (nearly) silent");

        // Heard at once: the voice begins a few tens of milliseconds in (flite puts a quarter of
        // a second before it), after a short quiet lead-in that is kept.
        const auto loud = std::find_if(samples->begin(), samples->end(), [](qint16 s) { return std::abs(s) > 1000; });
        const qsizetype voiceAt = loud - samples->begin();
        QVERIFY2(voiceAt <= assets::SoundMixer::kRate * 120 / 1000, qPrintable(QString::number(voiceAt)));
        const auto leadIn = samples->begin() + assets::SoundMixer::kRate * 15 / 1000;
        QVERIFY2(std::all_of(samples->begin(), leadIn, [](qint16 s) { return std::abs(s) < 1000; }),
                 "the lead-in was cut into the voice");
    }

    // Every letter is heard, spelled or in a word. The engine hands its voice each text as the
    // voice can say it: every accented letter as its plain letter or letters; case, punctuation
    // and plain texts as they were. And the game's voice says the text as it says it in those
    // plain letters (as long, give or take flite's lead-in, and as loud), where it would drop the
    // accented letters or misread the words.
    void accentedLettersAreHandedAndSaidAsPlainLetters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("handed");
        QTest::newRow("CRÈME BRÛLÉE spelled") << QStringLiteral("C., R., È., M., E., B., R., Û., L., É., E., ")
                                             << QStringLiteral("C., R., E., M., E., B., R., U., L., E., E., ");
        QTest::newRow("CRÈME BRÛLÉE spoken") << QStringLiteral("CRÈME BRÛLÉE.") << QStringLiteral("CREME BRULEE.");
        QTest::newRow("CAFÉ AU LAIT spoken") << QStringLiteral("CAFÉ AU LAIT.") << QStringLiteral("CAFE AU LAIT.");
        QTest::newRow("a lone É") << QStringLiteral("É.") << QStringLiteral("E.");
        QTest::newRow("every accented capital of the game, spelled")
            << QStringLiteral("À., Á., Â., Ã., Ä., Å., Ç., È., É., Ê., Ë., Ì., Í., Î., Ï., Ñ., Ò., Ó., Ô., Õ., Ö., "
                              "Ù., Ú., Û., Ü., Ÿ., ")
            << QStringLiteral("A., A., A., A., A., A., C., E., E., E., E., I., I., I., I., N., O., O., O., O., O., "
                              "U., U., U., U., Y., ");
        QTest::newRow("letters of two letters, spelled: one by one")
            << QStringLiteral("Æ., Œ., ß., ﬁ., ﬂ., ") << QStringLiteral("A E., O E., S S., F I., F L., ");
        QTest::newRow("letters of two letters in words")
            << QStringLiteral("ENCYCLOPÆDIA, ŒUVRE, Œuvre, STRAßE, Straße, ﬁve ﬂies.")
            << QStringLiteral("ENCYCLOPAEDIA, OEUVRE, Oeuvre, STRASSE, Strasse, five flies.");
        QTest::newRow("small letters keep their case")
            << QStringLiteral("Crème brûlée, façade, señor, naïve, Noël.")
            << QStringLiteral("Creme brulee, facade, senor, naive, Noel.");
        QTest::newRow("letters the game does not take")
            << QStringLiteral("SMØRREBRØD, Škoda, Łódź, Þór, ÞÓR.") << QStringLiteral("SMORREBROD, Skoda, Lodz, Thor, THOR.");
        QTest::newRow("accents written apart from their letters")
            << QStringLiteral("CRE\u0300ME BRU\u0302LE\u0301E.")
            << QStringLiteral("CREME BRULEE.");
        QTest::newRow("typographic punctuation")
            << QStringLiteral("It’s “done”… well—almost.") << QStringLiteral("It's \"done\"... well, almost.");
        QTest::newRow("letters of other alphabets: blanks")
            << QStringLiteral("Ω is omega.") << QStringLiteral("  is omega.");
        QTest::newRow("plain text") << QStringLiteral("Games: 3, Wins: 2, Losses: 1, Winning Streak: minus 1")
                                    << QStringLiteral("Games: 3, Wins: 2, Losses: 1, Winning Streak: minus 1");
    }
    void accentedLettersAreHandedAndSaidAsPlainLetters()
    {
        QFETCH(QString, text);
        QFETCH(QString, handed);
        TestVoice voice;
        m_engine = FliteSpeechEngine::create(voice.voice());
        m_engine->say(text);
        QTRY_COMPARE_WITH_TIMEOUT(m_engine->state(), QTextToSpeech::Ready, 20000);
        QCOMPARE(voice.handed(), QStringList{handed});

        const assets::SoundMixer::Samples samples = FliteSpeechEngine::synthesize(text);
        const assets::SoundMixer::Samples plainSamples = FliteSpeechEngine::synthesize(handed);
        const int ms = assets::playingMilliseconds(samples);
        const int plainMs = assets::playingMilliseconds(plainSamples);
        QVERIFY(plainMs > 0);
        QVERIFY2(std::abs(ms - plainMs) <= 60, qPrintable(QStringLiteral("%1 ms, in plain letters %2 ms").arg(ms).arg(plainMs)));
        const auto energy = [](const assets::SoundMixer::Samples &s) {
            double sum = 0;
            for (const qint16 v : *s)
                sum += double(v) * v;
            return sum;
        };
        const double ratio = energy(samples) / energy(plainSamples);
        QVERIFY2(ratio > 0.8 && ratio < 1.25, qPrintable(QStringLiteral("%1 of the plain text's energy").arg(ratio)));
    }

    // The voice is handed each text to be heard once, the text said before any made ready
    // ahead, and no text that was cut off or replaced before its turn. The steps: "hold" keeps
    // the voice on its text, "release" lets it go on, "handed n" waits until it has been handed
    // n texts, "made n" until it has answered n; "say", "prepare" and "stop" go to the engine.
    void theVoiceIsHandedEachTextOnceInTurn_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("handed");
        QTest::newRow("a text made ready ahead is not made again")
            << QStringList{"prepare A.", "made 1", "say A."} << QStringList{"A."};
        QTest::newRow("a text said while it is made ready is not made again")
            << QStringList{"hold", "prepare A.", "handed 1", "say A.", "release"} << QStringList{"A."};
        QTest::newRow("a text said goes before the one made ready")
            << QStringList{"hold", "say X.", "handed 1", "prepare P.", "say S.", "release"}
            << QStringList{"X.", "S.", "P."};
        QTest::newRow("a text cut off before its turn is not made")
            << QStringList{"hold", "say X.", "handed 1", "say Y.", "say Z.", "release"} << QStringList{"X.", "Z."};
        QTest::newRow("a text no longer next is not made")
            << QStringList{"hold", "say X.", "handed 1", "prepare P.", "prepare Q.", "release"}
            << QStringList{"X.", "Q."};
        QTest::newRow("stopped: nothing waiting is made")
            << QStringList{"hold", "say X.", "handed 1", "prepare P.", "say Y.", "stop", "release"} << QStringList{"X."};
    }
    void theVoiceIsHandedEachTextOnceInTurn()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, handed);
        TestVoice voice;
        m_engine = FliteSpeechEngine::create(voice.voice());
        for (const QString &step : steps) {
            const QString word = step.section(u' ', 0, 0);
            const QString rest = step.section(u' ', 1);
            if (word == u"hold")
                voice.hold();
            else if (word == u"release")
                voice.release();
            else if (word == u"handed")
                QTRY_VERIFY_WITH_TIMEOUT(voice.handed().size() >= rest.toInt(), 20000);
            else if (word == u"made")
                QTRY_VERIFY_WITH_TIMEOUT(voice.handed().size() >= rest.toInt() && voice.answeredAll(), 20000);
            else if (word == u"say")
                m_engine->say(rest);
            else if (word == u"prepare")
                m_engine->prepare(rest);
            else if (word == u"stop")
                m_engine->stop();
            QTest::qWait(20);  // the news of the synthesis thread comes in
        }
        QTRY_VERIFY_WITH_TIMEOUT(voice.handed().size() >= handed.size() && voice.answeredAll()
                                     && m_engine->state() == QTextToSpeech::Ready, 20000);
        QTest::qWait(200);  // a text handed on after these would be handed by now
        QCOMPARE(voice.handed(), handed);
    }

    // A voice that cannot speak (its libraries are missing) is told once, and the engine is
    // not held up by it: each text is done at once.
    void aMissingVoiceIsToldOnce()
    {
        TestVoice voice(true);
        m_engine = FliteSpeechEngine::create(voice.voice());
        QSignalSpy unavailable(m_engine.get(), &SpeechEngine::unavailable);
        for (const QString &text : {QStringLiteral("CAT."), QStringLiteral("DOG.")}) {
            m_engine->say(text);
            QTRY_COMPARE_WITH_TIMEOUT(m_engine->state(), QTextToSpeech::Ready, 20000);
        }
        QCOMPARE(unavailable.size(), 1);
        QCOMPARE(voice.handed(), (QStringList{"CAT.", "DOG."}));
    }

    // Once synthesized, a text's length is told: the time it plays, whatever its number of
    // characters (a word spelled out letter by letter takes far longer than its letters say).
    void theLengthOfATextIsTold()
    {
        const QString text = QStringLiteral("XQZWKJ.");
        const int ms = assets::playingMilliseconds(FliteSpeechEngine::synthesize(text));
        QVERIFY(m_engine->tellsLengths());
        QSignalSpy lengths(m_engine.get(), &SpeechEngine::lengthKnown);
        m_engine->say(text);
        QTRY_COMPARE_WITH_TIMEOUT(lengths.size(), 1, 20000);
        // The same text again, give or take its lead-in (flite's hiss differs each time).
        QVERIFY2(std::abs(lengths.at(0).at(0).toLongLong() - ms) <= 60, qPrintable(QString::number(ms)));
        QVERIFY(ms > 1000);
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
        const int catMs = assets::playingMilliseconds(FliteSpeechEngine::synthesize(QStringLiteral("CAT.")));
        const int longMs = assets::playingMilliseconds(FliteSpeechEngine::synthesize(kLong));
        QVERIFY(longMs > catMs + 1000);
        QVERIFY2(std::abs(lengths.at(0).at(0).toLongLong() - catMs) <= 60, "the length told is not the second text's");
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

    // A text handed over mid-text cuts the first off: the first fades out, and the one Ready
    // comes when the second has been heard, not when the first's fade is over.
    void aSecondTextCutsTheFirstOff()
    {
        Listener listener;
        QVERIFY(listener.open());
        QSignalSpy spy(m_engine.get(), &SpeechEngine::stateChanged);
        QSignalSpy lengths(m_engine.get(), &SpeechEngine::lengthKnown);
        m_engine->say(kLong);
        QTRY_COMPARE_WITH_TIMEOUT(lengths.size(), 1, 20000);
        const qsizetype longFrames = qsizetype(lengths.at(0).at(0).toLongLong() * assets::SoundMixer::kRate / 1000);
        for (int i = 0; i < 20; ++i)
            listener.readPiece();
        m_engine->say(QStringLiteral("CAT."));
        // The first's fade is read, and told over, while the second is being synthesized.
        for (int i = 0; i < 5; ++i)
            listener.readPiece();
        QCOMPARE(m_engine->state(), QTextToSpeech::Speaking);
        QTRY_COMPARE_WITH_TIMEOUT(lengths.size(), 2, 20000);
        const qsizetype catFrom = listener.position();
        const qsizetype catFrames = qsizetype(lengths.at(1).at(0).toLongLong() * assets::SoundMixer::kRate / 1000);
        QVERIFY(listener.listen([] { return true; }, [&] { return m_engine->state() == QTextToSpeech::Ready; }, -1, 0, {},
                                assets::SoundMixer::kDelayFrames / 2));
        // Mixed from the first piece read after its length was told: done once it has left the
        // stream whole (catFrames is its length in whole milliseconds, at most one over).
        QVERIFY2(listener.position() >= catFrom + catFrames + assets::SoundMixer::kDelayFrames - assets::SoundMixer::kRate / 1000,
                 "done before the second text was heard");
        for (int i = 0; i < 30; ++i)
            listener.readPiece();
        QVERIFY2(listener.lastSound() < longFrames, "the first text went on");
        QCOMPARE(statesOf(spy), (States{QTextToSpeech::Speaking, QTextToSpeech::Ready}));
    }

    // A text cut off, by the next text or by a stop, fades out and is heard no more: once its
    // fade has left the stream, the stream holds the next text alone, sample for sample, and
    // silence around it. The voice gives each text a tone of its own pitch.
    void nothingOfATextCutOffIsHeardAfterTheCut_data()
    {
        QTest::addColumn<QString>("next");  // said at the cut; empty: stopped instead
        QTest::addColumn<bool>("madeAhead");  // the next text was made ready before the cut
        QTest::newRow("the next text") << QStringLiteral("NEXT.") << false;
        QTest::newRow("the next text, made ready ahead") << QStringLiteral("NEXT.") << true;
        QTest::newRow("a stop") << QString() << false;
    }
    void nothingOfATextCutOffIsHeardAfterTheCut()
    {
        QFETCH(QString, next);
        QFETCH(bool, madeAhead);
        const assets::SoundMixer::Samples first = streamoutputs::tone(440, 0.3, streamoutputs::frames(5000));
        const assets::SoundMixer::Samples second = streamoutputs::tone(1000, 0.3, streamoutputs::frames(300));
        auto answered = std::make_shared<std::atomic<int>>(0);
        m_engine = FliteSpeechEngine::create([=](const QByteArray &said) -> std::optional<FliteSpeechEngine::Samples> {
            ++*answered;
            return said == "FIRST." ? first : second;
        });
        Listener listener;
        QVERIFY(listener.open());
        QSignalSpy lengths(m_engine.get(), &SpeechEngine::lengthKnown);
        if (madeAhead)
            m_engine->prepare(next);
        m_engine->say(QStringLiteral("FIRST."));
        QTRY_COMPARE_WITH_TIMEOUT(lengths.size(), 1, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(answered->load(), madeAhead ? 2 : 1, 20000);
        for (int i = 0; i < 20; ++i)
            listener.readPiece();
        QVERIFY2(listener.lastSound() >= listener.position() - Listener::kPiece, "the first text is not playing");

        const qsizetype cut = listener.position();
        if (next.isEmpty()) {
            m_engine->stop();
            for (int i = 0; i < 60; ++i)
                listener.readPiece();
        } else {
            m_engine->say(next);
            QVERIFY(listener.listen([] { return true; }, [&] { return m_engine->state() == QTextToSpeech::Ready; }));
            for (int i = 0; i < 30; ++i)
                listener.readPiece();
        }

        // The fade is mixed in the first piece read after the cut, and leaves the stream the
        // stream's delay later.
        const auto quietFrom = listener.heard.cbegin() + cut + assets::SoundMixer::kFadeFrames + assets::SoundMixer::kDelayFrames;
        auto nextAt = listener.heard.cend();
        if (!next.isEmpty()) {
            nextAt = std::search(quietFrom, listener.heard.cend(), second->cbegin(), second->cend());
            QVERIFY2(nextAt != listener.heard.cend(), "the next text was not heard alone");
        }
        const auto silent = [](auto from, auto to) { return std::all_of(from, to, [](qint16 s) { return s == 0; }); };
        QVERIFY2(silent(quietFrom, nextAt), "the text cut off was heard after its fade");
        if (nextAt != listener.heard.cend())
            QVERIFY2(silent(nextAt + qsizetype(second->size()), listener.heard.cend()),
                     "the text cut off was heard after the next one");
    }

    // A text made ready ahead is the one played when it is said; when another text is said
    // instead, that one is played, and the text made ready never is.
    void aTextMadeReadyAheadIsPlayedOnlyWhenSaid_data()
    {
        QTest::addColumn<QString>("prepared");
        QTest::addColumn<QString>("said");
        QTest::addColumn<bool>("waitForIt");  // said a while later (once it is most likely made), or at once
        QTest::newRow("said once made") << kLong << kLong << true;
        QTest::newRow("said while being made") << kLong << kLong << false;
        QTest::newRow("another text said instead") << kLong << QStringLiteral("CAT.") << true;
        QTest::newRow("another text said at once") << kLong << QStringLiteral("CAT.") << false;
    }
    void aTextMadeReadyAheadIsPlayedOnlyWhenSaid()
    {
        QFETCH(QString, prepared);
        QFETCH(QString, said);
        QFETCH(bool, waitForIt);
        const int saidMs = assets::playingMilliseconds(FliteSpeechEngine::synthesize(said));
        QSignalSpy spy(m_engine.get(), &SpeechEngine::stateChanged);
        QSignalSpy lengths(m_engine.get(), &SpeechEngine::lengthKnown);
        m_engine->prepare(prepared);
        QCOMPARE(m_engine->state(), QTextToSpeech::Ready);
        if (waitForIt) {  // as long as making it takes, and more: either way the same is heard
            FliteSpeechEngine::synthesize(prepared);
            QTest::qWait(300);
        }
        QVERIFY(spy.isEmpty() && lengths.isEmpty());
        m_engine->say(said);
        QTRY_COMPARE_WITH_TIMEOUT(m_engine->state(), QTextToSpeech::Ready, 20000);
        QCOMPARE(lengths.size(), 1);
        QVERIFY2(std::abs(lengths.at(0).at(0).toLongLong() - saidMs) <= 60, "another text's samples were played");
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
        QTest::qWait(assets::playingMilliseconds(FliteSpeechEngine::synthesize(QStringLiteral("CAT."))) + 300);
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
            inTurn << QStringLiteral("say ") + text << QStringLiteral("play ") + text << QStringLiteral("done ") + text;
        QCOMPARE(noting->events, inTurn);
        QCOMPARE(noting->interruptions, 0);
    }

    // Texts are never heard one under another: the next text's samples start in the stream only
    // once the one before has been heard, also when the output stalls in the middle of it (for
    // longer than the text takes: a clock would have started the next one by then).
    void theNextTextStartsOnlyOnceTheOneBeforeWasHeard_data()
    {
        QTest::addColumn<bool>("stall");
        QTest::newRow("read steadily") << false;
        QTest::newRow("the output stalls in the first text") << true;
    }
    void theNextTextStartsOnlyOnceTheOneBeforeWasHeard()
    {
        QFETCH(bool, stall);
        Listener listener;
        QVERIFY(listener.open());
        NotingEngine *noting = nullptr;
        SpeechQueue speech([&] {
            auto engine = std::make_unique<NotingEngine>(FliteSpeechEngine::create(), [&] { return listener.position(); });
            noting = engine.get();
            return engine;
        });
        const QStringList texts{"C., A., T., ", "CAT.", "You got it, well done."};
        for (const QString &text : texts)
            speech.say(text);
        QVERIFY(noting);
        QStringList duringStall;
        QVERIFY(listener.listen([&] { return noting->playing; }, [&] { return speech.idle(); },
                                stall ? assets::SoundMixer::kRate / 2 : -1, 2500,
                                [&] { duringStall = noting->events; }));
        if (stall)
            QCOMPARE(duringStall, (QStringList{"say C., A., T., ", "play C., A., T., "}));
        QStringList inTurn;
        for (const QString &text : texts)
            inTurn << "say " + text << "play " + text << "done " + text;
        QCOMPARE(noting->events, inTurn);
        QCOMPARE(noting->interruptions, 0);
        for (qsizetype k = 1; k < texts.size(); ++k)
            QVERIFY2(noting->at.value("play " + texts[k]) >= noting->at.value("done " + texts[k - 1]),
                     qPrintable(texts[k] + " started under the text before"));
    }

    // Speech is heard clear over the effects: while a text plays, an effect playing along (a
    // jingle) is lowered as much as the stream lowers effects under speech.
    void effectsAreLoweredWhileATextPlays()
    {
        Listener listener;
        QVERIFY(listener.open());
        assets::SoundMixer &output = listener.output();
        // A jingle of its own pitch, far above the voice's (flite's voice has nothing above 8 kHz).
        constexpr double hertz = 12000;
        auto jingle = std::make_shared<std::vector<qint16>>(std::size_t(assets::SoundMixer::kRate * 6));
        for (std::size_t i = 0; i < jingle->size(); ++i)
            (*jingle)[i] = qint16(std::lround(3000 * std::sin(2 * M_PI * hertz * double(i) / assets::SoundMixer::kRate)));
        const QString text = QStringLiteral("You got it, well done.");

        // How much a text lowers the jingle in the middle of it, against the jingle alone.
        const auto lowering = [&](const std::function<qint64()> &speak, const std::function<bool()> &done) -> double {
            if (!output.play(jingle))
                return std::nan("");
            for (int i = 0; i < 20; ++i)
                listener.readPiece();
            const double alone = toneLevel(listener.heard, listener.position() - 4410, 4410, hertz);
            const qsizetype from = listener.position();
            const qint64 ms = speak();
            const qsizetype frames = qsizetype(ms * assets::SoundMixer::kRate / 1000);
            while (!done() && listener.position() < from + frames * 2)
                listener.readPiece();
            const double under = toneLevel(listener.heard, from + frames / 3, frames / 3, hertz);
            output.stop(jingle);
            for (int i = 0; i < 30; ++i)
                listener.readPiece();
            return 20 * std::log10(under / alone);
        };
        QSignalSpy lengths(m_engine.get(), &SpeechEngine::lengthKnown);
        const double spoken = lowering(
            [&] {
                m_engine->say(text);
                [&] { QTRY_COMPARE_WITH_TIMEOUT(lengths.size(), 1, 20000); }();
                return lengths.isEmpty() ? qint64(0) : lengths.at(0).at(0).toLongLong();
            },
            [&] { return m_engine->state() == QTextToSpeech::Ready; });
        QCOMPARE(lengths.size(), 1);
        QVERIFY2(std::abs(spoken - assets::SoundMixer::kDuckDecibels) < 2,
                 qPrintable(QStringLiteral("lowered by %1 dB under the engine's text").arg(spoken)));
    }
};

QTEST_GUILESS_MAIN(TestFliteSpeech)
#include "tst_flitespeech.moc"
