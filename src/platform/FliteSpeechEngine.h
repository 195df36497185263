#pragma once
// Speech through the flite synthesizer itself, played through the game's effects stream.
//
// Qt 6.4's flite engine plays each text through a stream of its own that it starts as it
// speaks: on a slow output it fails right after the start ("Audio streaming error") and some
// texts are never heard, and it loads every installed voice. This engine loads only the game's
// voice, turns a text into samples and hands them to the one stream that is always running, so
// a text is heard whole. It is Speaking from the text it is handed until the samples have had
// their time, then Ready; without an audio output it keeps the same time, so whoever waits for
// it is never stalled. It tells each text's length as soon as the text has been synthesized.

#include "assets/EffectsOutput.h"
#include "platform/SpeechQueue.h"

#include <QString>
#include <QTimer>

#include <memory>

class FliteSpeechEngine : public SpeechEngine {
    Q_OBJECT
public:
    // nullptr when the game's voice cannot be loaded.
    static std::unique_ptr<SpeechEngine> create();
    ~FliteSpeechEngine() override;

    void say(const QString &text) override;
    void stop() override;
    QTextToSpeech::State state() const override { return m_state; }
    bool tellsLengths() const override { return true; }

    // The text in the game's voice, as the effects stream plays it (mono, 16-bit, at
    // EffectsOutput::kRate); empty when there is nothing to say or the voice is missing.
    // Any thread may call it; one text is synthesized at a time.
    static assets::EffectsOutput::Samples synthesize(const QString &text);
    // How long samples at the stream's rate play, rounded up, as the effects reckon it.
    static int milliseconds(const assets::EffectsOutput::Samples &samples);

private:
    // The thread that synthesizes the engine's texts, one after the other.
    struct Worker;

    FliteSpeechEngine();
    void play(quint64 utterance, const assets::EffectsOutput::Samples &samples);
    void cutOff();
    void finish();
    void setState(QTextToSpeech::State state);

    QTextToSpeech::State m_state = QTextToSpeech::Ready;
    quint64 m_utterance = 0;  // counts the texts handed over; a late result of a cut text is dropped
    assets::EffectsOutput::Samples m_playing;
    // Precise: a coarse timer may end a text up to 5% early (over half a second for a long
    // one), and the next text would start while its end still plays.
    QTimer m_finished{this};
    // Synthesis takes from some ten milliseconds to over a second for a long text on a busy
    // machine, and cannot be interrupted: it runs on a thread of its own, which nothing waits
    // for. An engine that goes (the program ending) leaves the text it synthesizes unheard, and
    // the thread ends once that is done. Started at the first text.
    std::shared_ptr<Worker> m_worker;
};
