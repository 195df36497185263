/*
 * Simulates an audio server whose clock moves one millisecond per step. Port is the output port a
 * driver is given, and each of its calls reads or changes the Server's fields directly. step plays
 * the buffered frames into heard and turns a pending connection into a ready stream. It then tells
 * the driver's OutputEvents what is pending, unless no events are set or the loop is held.
 * RealTime calls run from a timer, and each step runs under the recursive lock.
 */
#include "support/StandInServer.h"

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>

using assets::OutputEvents;
using assets::SoundMixer;

namespace standin {

namespace {

// Frames of the server's clock up to a millisecond.
qint64 framesAt(qint64 milliseconds) { return milliseconds * SoundMixer::kRate / 1000; }

} // namespace

class Server::Port : public assets::OutputPort {
public:
    // keep is non-empty only for ports made by output(), so that the server outlives the driver's
    // port.
    explicit Port(Server &server, std::shared_ptr<Server> keep = {}) : m_server(server), m_keep(std::move(keep)) {}
    ~Port() override
    {
        auto locked = m_server.lock();
        // Done under the lock, so that no step calls into events after their owner has dropped
        // this port.
        m_server.m_events = nullptr;
        disconnect();
    }
    void setEvents(OutputEvents *events) override
    {
        auto locked = m_server.lock();
        m_server.m_events = events;
    }
    void wake() override { m_server.m_woken.store(true); }
    qint64 now() const override { return m_server.m_now; }
    void startTimer(qint64 at) override { m_server.timerAt = at; }
    void stopTimer() override { m_server.timerAt = -1; }
    bool connect(qint64 frames) override
    {
        Server &s = m_server;
        // The stream is emptied first, so each connection starts with no buffer, no request and
        // nothing pending.
        disconnect();
        s.connects.push_back(s.m_now);
        return m_connecting.connect([&] {
            if (s.down) {
                // As libpulse does with no server there: the failure is told as the connection
                // is made, and the call fails too.
                if (m_connecting.tellFailure() && s.m_events)
                    s.m_events->lost();
                return false;
            }
            s.m_connecting = true;
            s.m_length = frames;
            // The stream becomes ready at the first step whose clock reaches this time. For
            // example, connecting at 5 ms with connectMilliseconds 20 makes it ready in the step
            // that reaches 25.
            s.m_readyAt = s.m_now + s.connectMilliseconds;
            return true;
        });
    }
    void disconnect() override
    {
        Server &s = m_server;
        s.m_connecting = false;
        s.m_streamReady = false;
        s.m_paused = true;
        s.m_lostPending = false;
        s.m_readyPending = false;
        s.m_underflows.clear();
        s.m_buffer.clear();
        s.m_asked = 0;
    }
    void setLength(qint64 frames) override
    {
        m_server.m_length = frames;
        m_server.lengths.push_back({m_server.m_now, frames});
    }
    qint64 writtenAfterDry() const override
    {
        const Server &s = m_server;
        // This gives the frames written since the oldest pending underrun. For example, 1000
        // written with the underrun recorded at 800 gives 200, and with no pending underrun it
        // gives -1.
        return s.m_underflows.empty() ? -1 : s.m_written - s.m_underflows.front().writtenBefore;
    }
    qint64 writable() const override { return m_server.m_asked; }
    void write(const qint16 *frames, qint64 count) override
    {
        Server &s = m_server;
        if (!s.m_streamReady)
            return;
        s.m_buffer.insert(s.m_buffer.end(), frames, frames + count);
        // Clamped at zero, because a write larger than the request would otherwise leave a
        // negative demand.
        s.m_asked = std::max<qint64>(0, s.m_asked - count);
        s.m_written += count;
        s.writes.push_back({s.m_now, count, s.m_paused});
    }
    qint64 held() const override { return qint64(m_server.m_buffer.size()); }
    void pause(bool paused) override
    {
        Server &s = m_server;
        if (!s.m_streamReady)
            return;
        if (paused) {
            // Pausing flushes the buffer and asks for a whole length again. It also forgets the
            // dry state and any underruns not yet told.
            s.m_buffer.clear();  // flushed
            s.m_asked = s.m_length;
            s.m_dry = false;
            s.m_underflows.clear();
        }
        s.m_paused = paused;
    }
    void watchForReturn(bool on) override { m_server.watching = on; }

private:
    Server &m_server;
    std::shared_ptr<Server> m_keep;
    assets::ConnectGuard m_connecting;
};

Server::Server() = default;
Server::~Server() = default;

std::unique_ptr<assets::OutputPort> Server::port() { return std::make_unique<Port>(*this); }

void Server::kill()
{
    auto locked = lock();
    down = true;
    // lost is told only when there was a connection or stream to lose. It is reported at the next
    // step whose loop is not held.
    if (m_connecting || m_streamReady)
        m_lostPending = true;
    m_connecting = false;
    m_streamReady = false;
    m_readyPending = false;
    m_underflows.clear();
    m_buffer.clear();
}

void Server::restart()
{
    auto locked = lock();
    down = false;
    hung = false;
}

void Server::holdLoop(qint64 milliseconds)
{
    {
        auto locked = lock();
        // Steps before this time still play and complete connections, but tell nothing. Whatever
        // is pending is told together at the first free step.
        m_loopHeldUntil = m_now + milliseconds;
    }
    run(milliseconds);
}

void Server::run(qint64 milliseconds)
{
    for (qint64 i = 0; i < milliseconds; ++i) {
        // The lock is taken per millisecond, so other threads can read and change state between
        // steps.
        auto locked = lock();
        step();
    }
}

void Server::step()
{
    ++m_now;
    // The device plays its share of this millisecond.
    if (m_streamReady && !m_paused && !hung) {
        // The differences of the floored frame counts add up to exactly kRate frames per 1000
        // steps, so the playback never drifts from the rate.
        qint64 due = framesAt(m_now) - framesAt(m_now - 1);
        // Like the server's, it starts again once half its length is there.
        if (m_dry && qint64(m_buffer.size()) >= m_length / 2)
            m_dry = false;
        while (due-- > 0) {
            if (m_dry || m_buffer.empty()) {
                if (!m_dry)
                    m_underflows.push_back({m_now + underflowLateMilliseconds, m_written - qint64(m_buffer.size())});
                m_dry = true;
                heard.push_back(0);
                continue;
            }
            heard.push_back(m_buffer.front());
            m_buffer.pop_front();
        }
    }
    // A hung or down server keeps the connection waiting, and it completes once both are cleared.
    if (m_connecting && !hung && !down && m_now >= m_readyAt) {
        m_connecting = false;
        m_streamReady = true;
        m_paused = true;
        m_dry = false;
        m_asked = m_length;
        m_readyPending = true;
        lengths.push_back({m_now, m_length});
    }
    // When no events are set or the loop is held, the pending flags stay set and are told at a
    // later step.
    if (!m_events || m_now < m_loopHeldUntil)
        return;
    // The loop's events of this millisecond.
    OutputEvents *events = m_events;
    if (m_lostPending) {
        m_lostPending = false;
        events->lost();
    }
    // A kill between the connection and this step clears m_streamReady, so no ready follows a
    // lost.
    if (m_readyPending && m_streamReady) {
        m_readyPending = false;
        events->ready();
    }
    // The flag is swapped off, so several wakes within one millisecond give a single woken.
    if (m_woken.exchange(false))
        events->woken();
    if (m_changed) {
        m_changed = false;
        if (watching)
            events->comingBack();
    }
    while (m_streamReady && !m_underflows.empty() && m_underflows.front().toldAt <= m_now) {
        ++underflows;
        events->underflow();
        // underflow() may pause or disconnect, and either of those empties the deque, so it is
        // checked again before popping.
        if (!m_underflows.empty())
            m_underflows.pop_front();
    }
    if (timerAt >= 0 && m_now >= timerAt) {
        timerAt = -1;
        // The timer is one-shot: it is cleared before timeUp, so a new startTimer made inside
        // timeUp survives.
        events->timeUp();
    }
    if (m_streamReady && !hung && m_now % requestEveryMilliseconds == 0) {
        // The request tops the demand up to the stream's length. For example, length 4000,
        // buffered 1000 and asked 500 give missing 2500. The request is then the whole 3000
        // outstanding, not just the new part.
        const qint64 missing = m_length - qint64(m_buffer.size()) - m_asked;
        if (missing > 0)
            m_asked += missing;
        if (m_asked > 0) {
            requests.push_back(m_asked);
            events->requested(m_asked);
        }
    }
}

// Runs the server as real time passes, from a timer of the thread it was made on.
class Server::RealTime : public QObject {
public:
    explicit RealTime(std::shared_ptr<Server> server) : m_server(*server), m_keep(std::move(server))
    {
        m_clock.start();
        auto *timer = new QTimer(this);
        timer->setTimerType(Qt::PreciseTimer);
        QObject::connect(timer, &QTimer::timeout, this, [this] {
            // The server catches up on every millisecond its clock lags the real elapsed time, so
            // a late tick of the 2 ms timer runs several steps at once.
            const qint64 behind = m_clock.elapsed() - m_server.now();
            if (behind > 0)
                m_server.run(behind);
        });
        timer->start(2);
    }

private:
    Server &m_server;
    std::shared_ptr<Server> m_keep;
    QElapsedTimer m_clock;
};

assets::SoundStream::Output Server::output(const std::shared_ptr<Server> &server, const assets::OutputDriver::Timing &timing)
{
    return [server, timing](SoundMixer &mixer) -> QObject * {
        {
            auto locked = server->lock();
            // The server's clock is reset to 0 just before the RealTime clock starts, so both
            // count from the same moment and the first ticks do not replay the earlier time.
            server->m_now = 0;
        }
        QObject *driving = assets::SoundStream::deviceOutput([server] { return std::make_unique<Port>(*server, server); }, timing)(mixer);
        // The clock runs with the driver, on the stream's thread, and ends with it.
        auto *clock = new RealTime(server);
        // Parenting the clock to the driver's object ends the clock, and its hold on the server,
        // when the driver goes.
        clock->setParent(driving);
        return driving;
    };
}

} // namespace standin
