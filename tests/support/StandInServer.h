#pragma once
// A stand-in for the audio server under the device output (OutputDriver), with a clock of its
// own: it asks for what its stream lacks on its own schedule, plays what was written in step with
// its clock (silence where it ran dry), says when it ran dry, and can refuse, hang, be killed and
// come back, or have its loop held up while its device plays on.
//
// Its clock moves only when the test runs it (run()), one millisecond a step, so what the driver
// does is counted against that clock, not the machine's. runInRealTime() has a timer of the
// calling thread run it as real time passes, for the stream of the application.

#include "assets/OutputDriver.h"
#include "assets/OutputPort.h"
#include "assets/SoundStream.h"

#include <QObject>

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

namespace standin {

class Server {
public:
    // How the server behaves; change under lock() (or from the thread that runs it).
    bool down = false;  // refuses connections at once (failing the connection as it is made)
    bool hung = false;  // stopped: says nothing, plays nothing; goes on where it was when cleared
    int connectMilliseconds = 0;  // from connect() to ready()
    int requestEveryMilliseconds = 10;  // how often it asks for what its stream lacks
    int underflowLateMilliseconds = 0;  // how long the news of an underrun takes to reach the driver

    // What it saw and did; read under lock().
    struct Write {
        qint64 at;  // on its clock
        qint64 frames;
        bool paused;  // written while the stream was paused
    };
    std::vector<qint16> heard;  // everything its device played, in order, silence where it ran dry
    std::vector<Write> writes;
    std::vector<std::pair<qint64, qint64>> lengths;  // (when, frames) of each stream made and change of length
    std::vector<qint64> requests;  // the frames of each request
    std::vector<qint64> connects;  // when each connection was asked for
    int underflows = 0;  // told to the driver
    bool watching = false;  // a lost server's return is watched
    qint64 timerAt = -1;

    Server();
    ~Server();

    std::unique_lock<std::recursive_mutex> lock() { return std::unique_lock<std::recursive_mutex>(m_lock); }

    // The port the driver is given; one at a time.
    std::unique_ptr<assets::OutputPort> port();
    // The application stream's device output on this server, run in real time on the stream's
    // thread (which keeps the server as long as it uses it).
    static assets::SoundStream::Output output(const std::shared_ptr<Server> &server, const assets::OutputDriver::Timing &timing);

    // Runs the server and the driver's loop for so many milliseconds of its clock.
    void run(qint64 milliseconds);
    // Runs until done() holds (checked every millisecond) or so many milliseconds have passed;
    // whether it held.
    template <typename F>
    bool runUntil(F done, qint64 milliseconds)
    {
        for (qint64 i = 0; i < milliseconds; ++i) {
            if (done())
                return true;
            run(1);
        }
        return done();
    }
    // Holds the loop up for so many milliseconds while the server's device plays on: nothing is
    // told to the driver meanwhile (a busy machine).
    void holdLoop(qint64 milliseconds);
    qint64 now() const { return m_now.load(); }
    // The server ends (its connection and stream go, connections are refused) or comes back.
    void kill();
    void restart();
    // A change where its socket appears.
    void socketFolderChanged() { m_changed = true; }

    // Whether its stream is there, and paused.
    bool streaming() const { return m_streamReady; }
    bool paused() const { return m_paused; }
    qint64 length() const { return m_length; }

private:
    class Port;
    friend class Port;
    class RealTime;
    void step();

    std::recursive_mutex m_lock;
    assets::OutputEvents *m_events = nullptr;
    std::atomic<bool> m_woken{false};
    std::atomic<qint64> m_now{0};  // read by plays on any thread
    qint64 m_loopHeldUntil = -1;
    bool m_connecting = false;
    qint64 m_readyAt = -1;
    bool m_streamReady = false;
    bool m_paused = true;
    bool m_lostPending = false;
    bool m_readyPending = false;
    bool m_changed = false;
    bool m_dry = false;  // ran dry, waiting for prebufFrames
    struct Underflow {
        qint64 toldAt;
        qint64 writtenBefore;  // of m_written: what the server had played when it ran dry
    };
    std::deque<Underflow> m_underflows;  // on their way to the driver
    qint64 m_written = 0;  // frames written to its stream
    qint64 m_length = 0;
    qint64 m_asked = 0;  // asked for and not written
    std::deque<qint16> m_buffer;
};

} // namespace standin
