#pragma once
// Feeds the game's sound stream into a port, normally the audio server's. Lives on the stream's
// thread.
//
// While sound plays, the port is topped up every few milliseconds to the length it should hold.
// About a second after the last sound has been heard, the port is paused (or closed) and no timer
// runs: the thread sleeps until a play wakes it; the first sound after a rest is written before
// the output goes on, and is the first thing it plays. When the port is lost, or does not answer
// within a few of its lengths, what plays is dropped and the port is opened again after a pause
// that grows, short at first (an audio server restarting), then long (none at all), with no timer
// running in between; the folder where the server's socket appears is watched meanwhile, so a
// server that starts is found at once, and someone wanting to play tries again at once.
// When the port has run dry (the thread was held up longer than the port holds), it holds more
// from then on, up to kLongestBufferMilliseconds, changed in place and filled at once; after a
// while without running dry it comes back down, one step at a time.

#include "assets/OutputPort.h"
#include "assets/SoundMixer.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace assets {

class PortFeeder : public QObject {
public:
    // How much the output holds ahead of what is heard: short, so sounds follow the game closely.
    // After the output has run dry (a busy machine), it holds more, up to kLongestBufferMilliseconds,
    // and comes back down once it has played a while without running dry.
    static constexpr int kBufferMilliseconds = 60;
    static constexpr int kLongestBufferMilliseconds = 200;
    // How long the port may take to answer, in lengths of what it holds (and at least
    // kShortestWaitMilliseconds): past it, the output counts as lost.
    static constexpr int kWaitLengths = 4;
    static constexpr int kShortestWaitMilliseconds = 250;
    // A play that could not start within this long is dropped (told over), not played late.
    static constexpr int kLatestStartMilliseconds = 500;

    // How the output behaves over time.
    struct Timing {
        int restAfterMilliseconds = 1000;  // of silence with nothing playing
        int feedMilliseconds = 5;  // the output is topped up this often while it plays
        // After the output is lost it is looked for again after a pause of
        // firstRetryMilliseconds, doubling up to quickRetryMilliseconds for the first
        // quickForMilliseconds, then on up to longestRetryMilliseconds; an output not found
        // since the start, every longestRetryMilliseconds from the first try on. Either way,
        // this long after a change where it comes back (see OutputPort::comesBackIn()),
        // starting short again.
        int firstRetryMilliseconds = 250;
        int quickRetryMilliseconds = 3000;
        int quickForMilliseconds = 30000;
        int longestRetryMilliseconds = 30000;
        int afterChangeMilliseconds = 250;
        int connectMilliseconds = 3000;  // how long the port may take to open after a loss
        int shrinkAfterMilliseconds = 10000;  // without running dry, before the length halves
    };
    // Makes the port written to; an empty one makes the audio server's.
    using MakePort = std::function<std::unique_ptr<OutputPort>()>;

    PortFeeder(SoundMixer &mixer, const MakePort &makePort, const Timing &timing);
    ~PortFeeder() override;

private:
    static constexpr qint64 frames(int milliseconds) { return qint64(SoundMixer::kRate) * milliseconds / 1000; }
    // The deadline of a call into the port that is open.
    QDeadlineTimer waitDeadline() const;

    // Opens the port (after a rest, or to try again after it was lost) and plays.
    void open();
    // The port is gone: what plays is dropped, and the port is looked for again later.
    void lose();
    void feed();
    // The length to hold: one step down when it has not run dry for a while.
    qint64 settledLength();
    // Takes a new length, in place; false when the port was lost meanwhile.
    bool resize(qint64 target);
    // Pauses the port and stops every timer, until a play wakes the output.
    void rest();
    // Watches the nearest folder that is there of those where the lost port comes back (looked
    // at again at each try, so a nearer one made meanwhile takes over), or none.
    void watch(bool lost);
    // Something changed where the lost port comes back: it is looked for again soon.
    void comingBack();

    SoundMixer &m_mixer;
    std::unique_ptr<OutputPort> m_port;
    const Timing m_timing;
    QTimer m_feed;
    QTimer m_retry;
    int m_retryAfter;
    std::atomic<bool> m_resting{false};
    std::atomic<bool> m_waitingForPort{false};  // lost, looked for again later
    std::atomic<qint64> m_wokenAt{0};  // when a play woke the output
    bool m_lost = false;
    bool m_portOpen = false;  // open (playing or resting) since it was last lost
    bool m_hadPort = false;  // open at some time: it may come back
    QElapsedTimer m_lostFor;
    QFileSystemWatcher *m_watcher = nullptr;
    QString m_watched;
    qint64 m_target = frames(kBufferMilliseconds);
    bool m_wrote = false;  // since the port was opened
    qint64 m_heldAtFeed = 0;
    QElapsedTimer m_sinceFeed;
    QElapsedTimer m_quietSince;
    QElapsedTimer m_lastDry;
    std::vector<qint16> m_piece;
};

} // namespace assets
