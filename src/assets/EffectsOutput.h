#pragma once
// The one audio stream every sound of the game plays through: it mixes whatever is playing, and
// plays it out whole. Qt 6.4's QSoundEffect opens a stream per play and stops it as soon as the
// samples have been handed over, dropping what the output still holds: the ends of the sounds, or
// on a slow output whole sounds, were never heard.
//
// The stream is opened and pulled on a thread of its own, so a busy or stalled user-interface
// thread never starves it, and an audio server that is slow to answer never holds up the game.
// About a second after the last sound has ended the stream rests: the output is paused and
// emptied, so the audio server can suspend its device, and the thread sleeps until the next play
// wakes it; the first sound after a rest is written before the output goes on, and is the first
// thing it plays. When the output is lost (the audio server ended), it is looked for again now
// and then, and the stream plays again once it is back.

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
    // After the output has run dry (a busy machine), it holds more, up to kLongestBufferMilliseconds,
    // and comes back down once it has played a while without running dry.
    static constexpr int kBufferMilliseconds = 60;
    static constexpr int kLongestBufferMilliseconds = 200;
    // The loudest sample of a mix: sounds that overlap are brought down smoothly below it, a
    // single sound of the game (at most -3 dBFS) passes untouched.
    static constexpr double kCeiling = 0.891;  // -1 dBFS
    // How far ahead the mix looks for a loud sum, so it can turn down before it (3 ms), and so
    // how many frames later than it was mixed every sample leaves the stream.
    static constexpr int kLookAheadFrames = 132;
    static constexpr int kDelayFrames = kLookAheadFrames - 1;
    // How long a sound that is stopped, or everything at the end of the run, takes to fade out.
    static constexpr int kFadeFrames = 220;  // 5 ms

    // The stream of the application while it has an output: playing, or resting (a play wakes
    // it). nullptr when nothing would be heard: before the output is open (the first call starts
    // opening it on the stream's own thread and returns at once), without an audio output, while
    // the output is lost (until it is back), after the stream has closed, and without an
    // application object. Any thread may call it.
    static EffectsOutput *instance();

    // What pulls the samples of the application's stream, made on the stream's thread and
    // living there: by default the machine's audio output. It calls setOutputOpen() when it can
    // and can no longer play; nullptr for none.
    using Output = std::function<QObject *(EffectsOutput &mixer)>;
    // Replaces what pulls the application's stream (closes the one open now). Tests give a reader
    // of their own, so the stream can be heard without an audio device.
    static void openWith(Output output);

    // Where the device output writes the stream: the audio server's playback stream, or a test's
    // stand-in. Used on the stream's thread only.
    class Port {
    public:
        virtual ~Port() = default;
        // Opens the output to hold up to `frames` frames ahead of what is heard; false when there
        // is none (no audio server, or it does not answer). Opening an open port reopens it with
        // the new length, after what it holds has been played.
        virtual bool open(int frames) = 0;
        // Closes it, or pauses it till it is opened again with the same length, dropping what it
        // still holds: either way the output can rest.
        virtual void close() = 0;
        // The frames written that have not been heard yet; -1 when the output has been lost.
        virtual qint64 held() = 0;
        // Writes frames of the stream; false when the output has been lost.
        virtual bool write(const qint16 *frames, qint64 count) = 0;
    };
    using MakePort = std::function<std::unique_ptr<Port>()>;
    // How the device output behaves over time.
    struct DeviceTiming {
        int restAfterMilliseconds = 1000;  // of silence with nothing playing
        int feedMilliseconds = 5;  // the output is topped up this often while it plays
        int firstRetryMilliseconds = 250;  // after the output is lost, doubling up to
        int longestRetryMilliseconds = 3000;
        int shrinkAfterMilliseconds = 20000;  // without running dry, before the buffer halves
    };
    // The machine's audio output (the audio server's default output), or a test's port.
    static Output deviceOutput();
    static Output deviceOutput(MakePort port, DeviceTiming timing);
    // The audio server's default output, as deviceOutput() uses it.
    static std::unique_ptr<Port> serverPort();

    // A mixer that no output reads yet; instance() gives the application's a thread and an output.
    explicit EffectsOutput(QObject *parent = nullptr);

    // What a voice is. Speech is never lowered; while any speech plays, the effects are lowered
    // by kDuckDecibels, gliding down and back up over kDuckRampFrames, so a word is clear over a
    // jingle without waiting for it.
    enum class Kind { Effect, Speech };
    static constexpr double kDuckDecibels = -11.0;
    static constexpr int kDuckRampFrames = kRate * 30 / 1000;

    // Told exactly once for each play that started, when it is over: the output has played its
    // last sample (not when it was mixed: what the output still holds is waited for), or it was
    // stopped and has faded, or it was started again from its beginning, or it was dropped (the
    // output lost, the stream closed). Called on whichever thread reads the stream (or on the
    // caller's, for a restart), never under the mixer's lock: it hands the news over to its own
    // thread and returns.
    using Heard = std::function<void()>;

    // Starts samples; the same samples still playing start again from their beginning. A resting
    // stream wakes. False when nothing starts (heard is then never called): no samples, the
    // output is lost, or the stream has faded out for good. Any thread.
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

    // What the output tells the mixer, on the thread that reads it.
    // Whether the stream has an output that plays it (playing or resting). An output that goes
    // drops what plays (they are told over).
    void setOutputOpen(bool open);
    bool outputOpen() const { return m_outputOpen.load(); }
    // The output is lost: what plays is dropped (told over) and plays are refused until the
    // output is open again.
    void outputLost();
    // How many of the frames read so far the output still holds, not yet heard. An output that
    // says so is believed from then on; one that never does (a reader without latency) hears
    // each frame as it reads it.
    void outputHolds(qint64 frames);
    // Whether nothing plays and nothing waits to be heard: the output may rest.
    bool quiet() const;
    // Called (on any thread, with a lock of the mixer held: it must only post) when a play
    // comes while the output may be resting; empty for none.
    void setWake(std::function<void()> wake);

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
    // Adds the playing voices into mix (the effects lowered while speech plays), and drops those
    // that have ended; what they were told with goes into m_pending, due when the stream has
    // been heard up to the frame after their last.
    void mixVoices(std::vector<double> &mix);
    // Takes out of m_pending what is due once `frame` frames have been heard (all when < 0).
    void takeDue(qint64 frame, std::vector<Heard> &due);
    // Drops every voice and everything waiting to be heard, and tells them.
    void dropAll();
    // Keeps a mixed sample below kCeiling, kLookAheadFrames later.
    double limit(double sample);

    mutable std::mutex m_lock;  // guards m_voices, which every thread may change
    std::vector<Voice> m_voices;
    std::atomic<bool> m_refusing{false};
    std::atomic<bool> m_outputOpen{false};
    std::atomic<bool> m_lost{false};
    std::atomic<bool> m_outputSaysHeld{false};
    std::function<void()> m_wake;  // under m_lock
    std::vector<std::pair<qint64, Heard>> m_pending;  // under m_lock: (due frame, heard)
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
    qint64 m_read = 0;  // frames read so far
    double m_duck = 1.0;  // the gain of the effects now
    std::vector<double> m_mix;  // the read being mixed
    std::vector<double> m_effects;  // its effects, before they are lowered
    std::vector<Heard> m_ended;  // told at the end of the read
};

// How long samples at the stream's rate play, in milliseconds, rounded up.
qint64 playingMilliseconds(const EffectsOutput::Samples &samples);

} // namespace assets
