#pragma once
// The audio server's playback stream as the output driver sees it (OutputDriver): the server's
// own (audioServerPort()) or a test's stand-in.
//
// A port runs a loop of its own, on one thread: the loop's thread. Everything the server says
// comes as an event of that loop (OutputEvents), and the driver answers it there, at once: no
// call of a port waits for the server. The driver calls the port only from within its events.

#include <QtGlobal>

namespace assets {

// What a port tells the driver, on the loop's thread, one event at a time.
class OutputEvents {
public:
    virtual ~OutputEvents() = default;
    // The stream asked for by connect() is there: paused, empty, of the length asked for.
    virtual void ready() = 0;
    // The server asks for this many frames (all it lacks now, counting earlier requests that
    // were not written).
    virtual void requested(qint64 frames) = 0;
    // The server ran out of what was written while the stream played (where: see
    // OutputPort::writtenAfterDry()).
    virtual void underflow() = 0;
    // The connection or the stream is gone (or could not be made): nothing more comes of it.
    virtual void lost() = 0;
    // The time set by startTimer() has come.
    virtual void timeUp() = 0;
    // Someone called wake().
    virtual void woken() = 0;
    // Something changed where a lost server's socket appears (see watchForReturn()).
    virtual void comingBack() = 0;
};

class OutputPort {
public:
    virtual ~OutputPort() = default;
    // Who is told; before the first wake(), never changed afterwards.
    virtual void setEvents(OutputEvents *events) = 0;

    // From any thread, at once: woken() follows soon on the loop's thread. Never waits for the
    // server.
    virtual void wake() = 0;

    // The loop's clock, in milliseconds, monotonic.
    virtual qint64 now() const = 0;
    // timeUp() at `at` on now()'s clock (at once when it has passed), replacing any earlier
    // time; stopTimer() cancels it.
    virtual void startTimer(qint64 at) = 0;
    virtual void stopTimer() = 0;

    // Starts connecting to the server and making a stream that holds up to `frames` frames
    // ahead of what is heard, paused: ready() or lost() follows. False when it failed at once (no
    // server there, or no way to reach one): no event follows, not even of a failure the
    // connection told while connect() was under way.
    virtual bool connect(qint64 frames) = 0;
    // Lets go of the connection and its stream, dropping what it holds; no event of theirs
    // follows.
    virtual void disconnect() = 0;
    // Has the stream hold `frames` frames ahead from now on, in place, playing on.
    virtual void setLength(qint64 frames) = 0;
    // Within underflow(): how many of the frames written so far lie after the point where the
    // server ran dry (written since, or while the news was on its way); -1 when it cannot tell.
    virtual qint64 writtenAfterDry() const = 0;
    // What the server has asked for and not been written yet.
    virtual qint64 writable() const = 0;
    virtual void write(const qint16 *frames, qint64 count) = 0;
    // The frames written that have not been heard yet, as the server last told it.
    virtual qint64 held() const = 0;
    // Pauses the stream, dropping what it holds (the server may let its device sleep), or lets
    // it play again from what is written next.
    virtual void pause(bool paused) = 0;
    // While on, a change where the server's socket appears (a server starting) is told
    // (comingBack()). Where the port knows of no such place, nothing is.
    virtual void watchForReturn(bool on) = 0;
};

// Keeps connect()'s promise for a port whose connection tells its failure while it is still
// being made (libpulse's does, from within pa_context_connect()): such a failure is connect()'s
// false, not an event, so the driver counts it once.
class ConnectGuard {
public:
    // Runs start(), true when the connection is under way; false when it failed, by its result
    // or by a failure told meanwhile.
    template <typename Start>
    bool connect(Start start)
    {
        m_connecting = true;
        m_failed = false;
        const bool started = start();
        m_connecting = false;
        return started && !m_failed;
    }
    // A failure the connection tells: whether the port tells it as an event (lost()); not while
    // connect() is under way.
    bool tellFailure()
    {
        if (!m_connecting)
            return true;
        m_failed = true;
        return false;
    }

private:
    bool m_connecting = false;
    bool m_failed = false;
};

} // namespace assets
