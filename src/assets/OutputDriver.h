#pragma once
// Drives the game's sound stream into the audio server as the server asks for it. Lives on the
// port's loop thread: every decision is taken in an event of that loop, and nothing waits for the
// server.
//
// - The server's requests drive the writes: each request is mixed and written at once.
// - About a second after the last sound has been heard, the stream is paused (the server may let
//   its device sleep) and nothing runs; a play wakes it: the first piece is written before the
//   stream goes on, so the sound is the first thing heard.
// - When the server runs dry, the stream holds more from then on (kBufferMilliseconds →
//   kMiddleBufferMilliseconds → kLongestBufferMilliseconds), changed in place; one step back
//   down for every shrinkStepMilliseconds without running dry, while sound plays or at a wake.
//   A stream made after the server was lost starts at kMiddleBufferMilliseconds.
// - A server that asks for nothing for a while (a loaded machine) is slow, not gone: it is waited
//   for, what plays stays where it was, and the sound goes on where it stopped when the server
//   asks again. Only one that asks for nothing for kSlowServerMilliseconds more than the stream
//   holds while sound waits to play counts as lost, as does one that drops the connection: what
//   plays is told over (never heard late), and the server is looked for again after a pause that
//   grows, short at first (a restarting server), then long (none at all), at once when someone
//   wants to play, and soon after a change where its socket appears.
// - A request that comes more than kLateMilliseconds after the one before, with sound to play, is
//   logged with how late it was. Each underrun is logged once, saying whether it cut into a
//   sound or fell where nothing was heard, judged by what was written on both sides of the place
//   in the stream where the server ran dry.

#include "assets/OutputPort.h"
#include "assets/SoundMixer.h"

#include <vector>

namespace assets {

class OutputDriver : public OutputEvents {
public:
    // How much the stream holds ahead of what is heard: short, so sounds follow the game
    // closely; more after the server has run dry.
    static constexpr int kBufferMilliseconds = 60;
    static constexpr int kMiddleBufferMilliseconds = 120;
    static constexpr int kLongestBufferMilliseconds = 200;
    // A server that asks for nothing for this long more than the stream holds (a request fills
    // it) while sound waits to play counts as lost; after a wake it may take kStartMilliseconds
    // (its device waking).
    static constexpr int kSlowServerMilliseconds = 1000;
    static constexpr int kStartMilliseconds = 2000;
    // When that time has come, the server is looked at once more this much later: a loop held
    // up itself sees its time come before the requests that came meanwhile.
    static constexpr int kConfirmMilliseconds = 20;
    // Requests further apart than this while sound plays are logged.
    static constexpr int kLateMilliseconds = 250;
    // A play that could not start within this long is dropped (told over), not played late.
    static constexpr int kLatestStartMilliseconds = 500;

    struct Timing {
        int restAfterMilliseconds = 1000;  // of silence with nothing playing
        // After the server is lost it is looked for again after a pause of
        // firstRetryMilliseconds, doubling up to quickRetryMilliseconds for the first
        // quickForMilliseconds, then on up to longestRetryMilliseconds; a server never found
        // since the start, every longestRetryMilliseconds from the first try on. Either way,
        // afterChangeMilliseconds after a change where its socket appears, starting short again.
        int firstRetryMilliseconds = 250;
        int quickRetryMilliseconds = 3000;
        int quickForMilliseconds = 30000;
        int longestRetryMilliseconds = 30000;
        int afterChangeMilliseconds = 250;
        int connectMilliseconds = 3000;  // how long connecting may take
        int shrinkStepMilliseconds = 4000;  // without running dry, for each step back down
    };

    static constexpr qint64 frames(int milliseconds) { return qint64(SoundMixer::kRate) * milliseconds / 1000; }
    static constexpr int milliseconds(qint64 frames) { return int(frames * 1000 / SoundMixer::kRate); }

    OutputDriver(SoundMixer &mixer, OutputPort &port, const Timing &timing);
    ~OutputDriver() override;
    OutputDriver(const OutputDriver &) = delete;
    OutputDriver &operator=(const OutputDriver &) = delete;

    // The events of the port's loop.
    void ready() override;
    void requested(qint64 frames) override;
    void underflow() override;
    void lost() override;
    void timeUp() override;
    void woken() override;
    void comingBack() override;

private:
    enum class State { Starting, Connecting, Resting, Playing, Lost };

    void connectNow();
    // The server is gone, or did not answer (hung): what plays is told over, and it is looked
    // for again later (at once when it hung while a restarting server may come back).
    void lose(const char *why, bool hung);
    void wakeUp();
    void rest();
    void feed(qint64 count);
    // Logs each underrun whose both sides are written (all of them when nothing more will be:
    // the rest counts as silence): whether its silence cut into a sound.
    void tellRanDry(bool all);
    // The loudness (RMS) of what was written from frame `from` to `to` of the stream (see
    // m_written); what was not, or no longer is, kept counts as silence.
    double level(qint64 from, qint64 to) const;
    // One step back down when the last change is shrinkStepMilliseconds old (every step due at
    // a wake, when nothing is heard).
    void settle(bool allDue);
    void setLength(qint64 frames);
    // Sets the port's timer to the earliest of the driver's times.
    void schedule();
    qint64 waitMilliseconds() const;

    SoundMixer &m_mixer;
    OutputPort &m_port;
    const Timing m_timing;
    State m_state = State::Starting;
    qint64 m_length = frames(kBufferMilliseconds);
    qint64 m_lastChange = 0;  // of the length: when it grew or last came down a step
    bool m_hadServer = false;  // found at some time: it may come back
    bool m_reportedLost = false;
    qint64 m_lostSince = 0;
    int m_retryAfter;
    // Times on the port's clock; -1 for none.
    qint64 m_retryAt = -1;  // the next try while lost
    qint64 m_connectBy = -1;  // while connecting
    qint64 m_watchAt = -1;  // while playing: no request by then counts as hung
    bool m_confirming = false;  // m_watchAt passed once: the last look
    qint64 m_lastRequest = -1;  // while playing
    qint64 m_quietSince = -1;  // while playing
    std::vector<qint16> m_piece;
    // An underrun is logged as cutting into a sound when the last kEdgeMilliseconds the server
    // played before it ran dry and the first it played after are heard: a loudness (RMS) of
    // kHeardLevel or more, about -40 dB below full scale.
    static constexpr int kEdgeMilliseconds = 2;
    static constexpr double kHeardLevel = 300;
    // The last frames written, frame f of the stream at f % kKeptFrames: more than the server
    // can ask for between running dry and the news of it.
    static constexpr qint64 kKeptFrames = qint64(1) << 16;  // 1.5 s
    std::vector<qint16> m_kept = std::vector<qint16>(std::size_t(kKeptFrames));
    qint64 m_written = 0;  // frames written, counted across streams
    qint64 m_wokenAt = 0;  // m_written when the stream last went on: before it, silence
    struct Dry {
        qint64 at;  // where the server ran dry, in m_written's frames
        int holds;  // the stream's length from then on, in milliseconds
    };
    std::vector<Dry> m_dry;  // underruns not logged yet
    qint64 m_lastDryAt = -1;  // since the stream went on
};

} // namespace assets
