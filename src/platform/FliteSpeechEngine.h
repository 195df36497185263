#pragma once
// Speech through the flite synthesizer itself, played through the game's sound stream.
//
// Qt 6.4's flite engine plays each text through a stream of its own that it starts as it
// speaks: on a slow output it fails right after the start ("Audio streaming error") and some
// texts are never heard, and it loads every installed voice. This engine loads only the game's
// voice, turns a text into samples and hands them to the one sound stream as speech (the stream
// lowers the effects while speech plays), so a text is heard whole and clear over a jingle.
//
// The voice is handed each text as it can say it (speakableText): every accented letter is
// heard, spelled or in a word, while the text shown and logged stays as it was.
//
// It is Speaking from the text it is handed until the stream tells that the text's last sample
// has been heard, then Ready: a stream that stalls holds the end back, and the next text never
// starts under this one. Without an audio output it keeps the time the samples would take, so
// whoever waits for it is never stalled. It tells each text's length as soon as the text has
// been synthesized, and synthesizes the text it is told comes next while this one plays.

#include "assets/SoundMixer.h"
#include "platform/SpeechQueue.h"

#include <QByteArray>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

class FliteSpeechEngine : public SpeechEngine {
    Q_OBJECT
public:
    using Samples = assets::SoundMixer::Samples;
    // A voice: turns the text it is handed (plain ASCII, as speakableText makes it) into samples
    // as the sound stream plays them (mono, 16-bit, at SoundMixer::kRate); nothing at all
    // when it cannot speak (its libraries are missing). Called on the synthesis thread only.
    using Voice = std::function<std::optional<Samples>(const QByteArray &said)>;

    // Speaks in the game's voice, which is loaded on the synthesis thread at the engine's first
    // text, never on the caller's; nullptr once the voice has been found missing. An engine that
    // finds it missing tells unavailable() and says nothing.
    static std::unique_ptr<SpeechEngine> create();
    // Speaks in voice.
    static std::unique_ptr<SpeechEngine> create(Voice voice);
    ~FliteSpeechEngine() override;

    void say(const QString &text) override;
    void prepare(const QString &text) override;
    void stop() override;
    QTextToSpeech::State state() const override { return m_state; }
    bool tellsLengths() const override { return true; }

    // The text in the game's voice, as the engine has it said, its near-silent lead-in cut to
    // kLeadInMilliseconds; empty when there is nothing to say or the voice is missing. Any
    // thread may call it (the first call loads the voice); one text is synthesized at a time.
    static Samples synthesize(const QString &text);

    // The quiet kept before the first sound of a text (flite puts a quarter of a second there).
    static constexpr int kLeadInMilliseconds = 30;
    // 10 ms whose level (root mean square) is below this, about -50 dBFS, count as the
    // lead-in's silence.
    static constexpr int kNearSilence = 100;

private:
    // The thread that synthesizes the engine's texts, one after the other.
    struct Worker;
    // Where other threads hand the engine their news (samples made, a text heard).
    struct Inbox;

    explicit FliteSpeechEngine(Voice voice);
    // Hands the worker a copy of text of its own; the job's number. Texts the engine says go
    // before texts prepared.
    quint64 synthesizeLater(const QString &text, bool first);
    void synthesized(quint64 job, const assets::SoundMixer::Samples &samples);
    void voiceMissing(quint64 job);
    void play(const assets::SoundMixer::Samples &samples);
    void heard(quint64 utterance);
    void cutOff();
    void finish();
    void setState(QTextToSpeech::State state);

    QTextToSpeech::State m_state = QTextToSpeech::Ready;
    quint64 m_utterance = 0;  // counts the texts handed over; news of a cut text is dropped
    quint64 m_jobs = 0;       // counts the texts handed to the worker
    quint64 m_waitingFor = 0; // the job whose samples the text being said waits for; 0 none
    bool m_missing = false;   // the voice cannot speak: told once
    Voice m_voice;
    // The text said to come next: its job, and its samples once they are made.
    struct Prepared {
        quint64 job = 0;
        QString text;
        bool made = false;
        assets::SoundMixer::Samples samples;
    } m_prepared;
    assets::SoundMixer::Samples m_playing;
    // Only without an audio output: the time the samples would have taken.
    QTimer m_finished{this};
    std::shared_ptr<Inbox> m_inbox;
    // Synthesis takes from some ten milliseconds to over a second for a long text on a busy
    // machine, and cannot be interrupted: it runs on a thread of its own, which nothing waits
    // for. An engine that goes (the program ending) leaves the text it synthesizes unheard, and
    // the thread ends once that is done. Started at the first text; it loads the voice, if no
    // engine has yet.
    std::shared_ptr<Worker> m_worker;
};
