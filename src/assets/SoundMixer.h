#pragma once
// The mixer of the one audio stream every sound of the game plays through, effects and speech
// alike: it adds up whatever is playing, keeps the sum below full scale with a look-ahead
// limiter, lowers the effects while speech plays, and tells each play when it has been heard.
// Whatever pulls the stream (the device output, or a test) calls mix() on one thread of its own;
// plays and stops come from any thread.

#include <QtGlobal>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace assets {

class SoundMixer {
public:
    // The samples of a sound as the stream plays them: mono, 16-bit, at kRate.
    using Samples = std::shared_ptr<const std::vector<qint16>>;
    static constexpr int kRate = 44100;
    // The loudest sample of a mix: sounds that overlap are brought down smoothly below it, a
    // single sound of the game (at most -3 dBFS) passes untouched.
    static constexpr double kCeiling = 0.891;  // -1 dBFS
    // How far ahead the mix looks for a loud sum, so it can turn down before it (3 ms), and so
    // how many frames later than it was mixed every sample leaves the stream.
    static constexpr int kLookAheadFrames = 132;
    static constexpr int kDelayFrames = kLookAheadFrames - 1;
    // How long a sound that is stopped, or everything at the end of the run, takes to fade out.
    static constexpr int kFadeFrames = 220;  // 5 ms

    SoundMixer();
    SoundMixer(const SoundMixer &) = delete;
    SoundMixer &operator=(const SoundMixer &) = delete;

    // What a voice is. Speech is never lowered; while any speech plays, the effects are lowered
    // by kDuckDecibels, gliding down and back up over kDuckRampFrames, so a word is clear over a
    // jingle without waiting for it.
    enum class Kind { Effect, Speech };
    static constexpr double kDuckDecibels = -11.0;
    static constexpr int kDuckRampFrames = kRate * 30 / 1000;

    // Told exactly once for each play that started, when it is over: the output has played its
    // last sample (not when it was mixed: what the output still holds is waited for), or it was
    // stopped and has faded, or it was started again from its beginning, or it was dropped (the
    // output lost, the stream closed). Called on whichever thread mixes the stream (or on the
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

    // Mixes the next `count` frames of the stream into `frames`. Called by the output, on its
    // thread, one caller at a time.
    void mix(qint16 *frames, qint64 count);

    // What the output tells the mixer, on the thread that mixes.
    // Whether the stream has an output that plays it (playing or resting). An output that goes
    // drops what plays (they are told over).
    void setOutputOpen(bool open);
    bool outputOpen() const { return m_outputOpen.load(); }
    // The output is lost: what plays is dropped (told over) and plays are refused until the
    // output is open again, or, when it mayComeBack (it had played), while someone who wanted it
    // has it looked for again (see wanted()).
    void outputLost(bool mayComeBack = false);
    // How many of the frames mixed so far the output still holds, not yet heard. An output that
    // says so is believed from then on; one that never does (a reader without latency) hears
    // each frame as it mixes it.
    void outputHolds(qint64 frames);
    // Whether nothing plays and nothing waits to be heard: the output may rest.
    bool quiet() const;
    // Whether a sound is still being mixed: what the output is written next goes on with it.
    bool playing() const;
    // Called (on the thread that plays, after the play has been taken; never on the mixing
    // thread's behalf: it must only hand the news to the output's loop) when a play comes, or
    // someone would play while the output is lost; empty for none. Setting it waits for a call
    // under way.
    void setWake(std::function<void()> wake);
    // Someone would play while the output is not open: a lost output is looked for again now.
    // True when plays are taken meanwhile: an output that had played is being looked for, and
    // what is played waits for it (heard if it is back in time, see setLatestStart(), else told
    // over).
    bool wanted();
    // Milliseconds on a monotonic clock: the output's own, so a play's age is counted as the
    // output counts its waits.
    using Clock = std::function<qint64()>;
    // A play that has not started within this many milliseconds of its play(), on clock, is
    // dropped (told over) rather than heard late; 0 (or no clock) for no limit. Setting it waits
    // for a play under way, so the clock is not called once it has been replaced.
    void setLatestStart(int milliseconds, Clock clock);

private:
    struct Voice {
        Samples samples;
        std::size_t position = 0;
        int fadeLeft = -1;  // frames of fading left while it is being stopped; -1 while it plays on
        Kind kind = Kind::Effect;
        Heard heard;
        qint64 played = 0;  // when play() was called, on m_clock
    };
    // Adds the playing voices into mix (the effects lowered while speech plays), and drops those
    // that have ended; what they were told with goes into m_pending, due when the stream has
    // been heard up to the frame after their last.
    void mixVoices(std::vector<double> &mix);
    // Takes out of m_pending what is due once `frame` frames have been heard (all when < 0).
    void takeDue(qint64 frame, std::vector<Heard> &due);
    // Drops every voice and everything waiting to be heard, and tells them; nothing mixed
    // before is heard after.
    void dropAll();
    // Takes out of m_voices, into late, the voices that have not started in time.
    void dropLate(std::vector<Heard> &late);

    // Keeps mixed samples below kCeiling, kLookAheadFrames later. Touched by the mixing thread only.
    class Limiter {
    public:
        Limiter();
        double limit(double sample);

    private:
        std::vector<double> m_delayed = std::vector<double>(kLookAheadFrames, 0.0);
        std::vector<double> m_gains = std::vector<double>(kLookAheadFrames, 1.0);
        double m_gainSum = kLookAheadFrames;
        // The smallest gain that the samples within the look-ahead need, oldest first, as a queue
        // of (frame, gain) whose gains rise.
        std::vector<std::pair<quint64, double>> m_needed;
        double m_released = 1.0;
        quint64 m_frame = 0;
    };

    mutable std::mutex m_lock;  // guards m_voices, which every thread may change
    std::vector<Voice> m_voices;
    std::atomic<bool> m_refusing{false};
    std::atomic<bool> m_outputOpen{false};
    std::atomic<bool> m_lost{false};
    std::atomic<bool> m_mayComeBack{false};  // lost after it had played
    std::atomic<bool> m_lookedFor{false};  // lost, being looked for, plays taken meanwhile
    std::atomic<bool> m_outputSaysHeld{false};
    // Called without m_lock, so the output's loop may mix while it is told.
    void callWake();
    std::mutex m_wakeLock;  // guards m_wake
    std::function<void()> m_wake;
    std::atomic<bool> m_hasWake{false};
    std::vector<std::pair<qint64, Heard>> m_pending;  // under m_lock: (due frame, heard)
    std::atomic<qint64> m_silentSinceFade{0};
    int m_latestStart = 0;  // under m_lock, as m_clock
    Clock m_clock;

    // The mixing thread's own state.
    Limiter m_limiter;
    int m_fadeDone = 0;  // frames of the closing fade given so far
    qint64 m_mixed = 0;  // frames mixed so far
    double m_duck = 1.0;  // the gain of the effects now
    std::vector<double> m_mix;  // the piece being mixed
    std::vector<double> m_effects;  // its effects, before they are lowered
    std::vector<Heard> m_ended;  // told at the end of the piece
};

// How long samples at the stream's rate play, in milliseconds, rounded up.
qint64 playingMilliseconds(const SoundMixer::Samples &samples);

} // namespace assets
