#pragma once
// The one audio stream every sound of the game plays through: it runs from the first sound on and
// mixes whatever is playing, silence when nothing is. Qt 6.4's QSoundEffect opens a stream per
// play and stops it as soon as the samples have been handed over, dropping what the output still
// holds: the ends of the sounds, or on a slow output whole sounds, were never heard. A stream
// that keeps running cuts nothing.
//
// The stream is opened and pulled on a thread of its own, so a busy or stalled user-interface
// thread never starves it, and an audio server that is slow to answer never holds up the game.
// Until the output is open, sounds are not heard (nothing waits for them either).

#include <QIODevice>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace assets {

class EffectsOutput : public QIODevice {
public:
    // The samples of a sound as the stream plays them: mono, 16-bit, at kRate.
    using Samples = std::shared_ptr<const std::vector<qint16>>;
    static constexpr int kRate = 44100;
    // How much the output holds ahead of what is heard: short, so sounds follow the game closely.
    static constexpr int kBufferMilliseconds = 60;
    // The loudest sample of a mix: sounds that overlap are brought down smoothly below it, a
    // single sound of the game (at most -3 dBFS) passes untouched.
    static constexpr double kCeiling = 0.891;  // -1 dBFS
    // How far ahead the mix looks for a loud sum, so it can turn down before it (3 ms), and so
    // how many frames later than it was mixed every sample leaves the stream.
    static constexpr int kLookAheadFrames = 132;
    static constexpr int kDelayFrames = kLookAheadFrames - 1;
    // How long a sound that is stopped, or everything at the end of the run, takes to fade out.
    static constexpr int kFadeFrames = 220;  // 5 ms

    // The stream of the application while its output is open; nullptr before it is (the first
    // call starts opening it on the stream's own thread and returns at once), without an audio
    // output, and without an application object. Any thread may call it.
    static EffectsOutput *instance();

    // What pulls the samples of the application's stream, made on the stream's thread and
    // living there: by default a QAudioSink on the default audio output, following it when it
    // changes. It calls setOutputOpen() when it starts and stops pulling; nullptr for none.
    using Output = std::function<QObject *(EffectsOutput &mixer)>;
    // Replaces what pulls the application's stream (closes the one open now). Tests give a reader
    // of their own, so the stream can be heard without an audio device.
    static void openWith(Output output);
    // The default: the default audio output of the machine.
    static Output deviceOutput();

    // A mixer that no output reads yet; instance() gives the application's a thread and an output.
    explicit EffectsOutput(QObject *parent = nullptr);

    // What a voice is. Speech is never lowered; while any speech plays, the effects are lowered
    // by kDuckDecibels, gliding down and back up over kDuckRampFrames, so a word is clear over a
    // jingle without waiting for it.
    enum class Kind { Effect, Speech };
    static constexpr double kDuckDecibels = -11.0;
    static constexpr int kDuckRampFrames = kRate * 30 / 1000;

    // Told once for each play that started, when it is over: the output has played its last
    // sample, or it was stopped and has faded, or it was started again from its beginning, or
    // it was dropped (the output lost, the stream closed). Called on whichever thread reads the
    // stream (or on the caller's, for a restart), never under the mixer's lock: it hands the
    // news over to its own thread and returns.
    using Heard = std::function<void()>;

    // Starts samples; the same samples still playing start again from their beginning. False
    // when nothing starts (heard is then never called): no samples, or the stream has faded out
    // for good. Any thread.
    bool play(const Samples &samples, Kind kind = Kind::Effect, Heard heard = {});
    // Fades samples that are playing out within kFadeFrames (a text cut off by the next);
    // nothing when they are not playing. Any thread.
    void stop(const Samples &samples);
    // Whether samples are playing and not being stopped.
    bool isPlaying(const Samples &samples) const;

    // Fades everything out within kFadeFrames and refuses every later play: the game is closing.
    void fadeOut();
    // Frames of silence the stream has given since everything faded out; 0 before.
    qint64 silentFramesSinceFade() const { return m_silentSinceFade.load(); }

    // Whether an output pulls this stream now (set by the output).
    void setOutputOpen(bool open) { m_outputOpen.store(open); }
    bool outputOpen() const { return m_outputOpen.load(); }

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override;

protected:
    // Called by the output, on its thread, one caller at a time.
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 size) override;

private:
    struct Voice {
        Samples samples;
        std::size_t position = 0;
        int fadeLeft = -1;  // frames of fading left while it is being stopped; -1 while it plays on
        Kind kind = Kind::Effect;
        Heard heard;
    };
    // Adds the playing voices into mix, and drops those that have ended; what they were told
    // with goes into ended.
    void mixVoices(std::vector<double> &mix, std::vector<Heard> &ended);
    // Keeps a mixed sample below kCeiling, kLookAheadFrames later.
    double limit(double sample);

    mutable std::mutex m_lock;  // guards m_voices, which every thread may change
    std::vector<Voice> m_voices;
    std::atomic<bool> m_refusing{false};
    std::atomic<bool> m_outputOpen{false};
    std::atomic<qint64> m_silentSinceFade{0};

    // The reader's own state: touched only by readData.
    struct Limiter {
        std::vector<double> delayed = std::vector<double>(kLookAheadFrames, 0.0);
        std::vector<double> gains = std::vector<double>(kLookAheadFrames, 1.0);
        double gainSum = kLookAheadFrames;
        // The smallest gain that the samples within the look-ahead need, oldest first, as a queue
        // of (frame, gain) whose gains rise.
        std::vector<std::pair<quint64, double>> needed;
        double released = 1.0;
        quint64 frame = 0;
    } m_limiter;
    int m_fadeDone = 0;  // frames of the closing fade given so far
    std::vector<double> m_mix;  // the read being mixed
    std::vector<Heard> m_ended;  // the voices that ended in the read being mixed
};

// How long samples at the stream's rate play, in milliseconds, rounded up.
qint64 playingMilliseconds(const EffectsOutput::Samples &samples);

} // namespace assets
