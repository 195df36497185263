#include "assets/AudioServerPort.h"
#include "assets/RealTime.h"
#include "assets/SoundLog.h"
#include "assets/SoundMixer.h"

#include <pulse/pulseaudio.h>

#include <QElapsedTimer>
#include <QFileInfo>

#include <algorithm>
#include <functional>
#include <type_traits>

#include <dlfcn.h>
#include <sys/time.h>
#include <unistd.h>

namespace assets {

namespace {

// The functions of libpulse the port calls, typed from its own headers. The library is loaded
// at run time (no library, no output), so the game starts on a machine without it.
#define QG_PULSE_FUNCTIONS(X)                                                                                                \
    X(pa_threaded_mainloop_new)                                                                                              \
    X(pa_threaded_mainloop_free)                                                                                             \
    X(pa_threaded_mainloop_start)                                                                                            \
    X(pa_threaded_mainloop_stop)                                                                                             \
    X(pa_threaded_mainloop_lock)                                                                                             \
    X(pa_threaded_mainloop_unlock)                                                                                           \
    X(pa_threaded_mainloop_wait)                                                                                             \
    X(pa_threaded_mainloop_signal)                                                                                           \
    X(pa_threaded_mainloop_get_api)                                                                                          \
    X(pa_mainloop_api_once)                                                                                                  \
    X(pa_context_new)                                                                                                        \
    X(pa_context_connect)                                                                                                    \
    X(pa_context_disconnect)                                                                                                 \
    X(pa_context_unref)                                                                                                      \
    X(pa_context_get_state)                                                                                                  \
    X(pa_context_set_state_callback)                                                                                         \
    X(pa_stream_new)                                                                                                         \
    X(pa_stream_connect_playback)                                                                                            \
    X(pa_stream_disconnect)                                                                                                  \
    X(pa_stream_unref)                                                                                                       \
    X(pa_stream_get_state)                                                                                                   \
    X(pa_stream_set_state_callback)                                                                                          \
    X(pa_stream_set_write_callback)                                                                                          \
    X(pa_stream_set_latency_update_callback)                                                                                 \
    X(pa_stream_writable_size)                                                                                               \
    X(pa_stream_write)                                                                                                       \
    X(pa_stream_cork)                                                                                                        \
    X(pa_stream_flush)                                                                                                       \
    X(pa_stream_get_latency)                                                                                                 \
    X(pa_stream_set_buffer_attr)                                                                                             \
    X(pa_stream_update_timing_info)                                                                                          \
    X(pa_operation_get_state)                                                                                                \
    X(pa_operation_unref)

struct Pulse {
    bool loaded = false;
#define QG_PULSE_POINTER(name) decltype(&::name) name = nullptr;
    QG_PULSE_FUNCTIONS(QG_PULSE_POINTER)
#undef QG_PULSE_POINTER
};

const Pulse &pulse()
{
    static const Pulse loaded = [] {
        Pulse p;
        void *library = dlopen("libpulse.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!library)
            return p;
        bool all = true;
        const auto find = [library, &all](auto &function, const char *name) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(library, name));
            all = all && function;
        };
#define QG_PULSE_FIND(name) find(p.name, #name);
        QG_PULSE_FUNCTIONS(QG_PULSE_FIND)
#undef QG_PULSE_FIND
        p.loaded = all;
        return p;
    }();
    return loaded;
}

// The audio server's playback stream, through libpulse. Qt 6.4's own audio output cannot come
// back once the server has been gone for more than a few seconds: its connection to the server
// is tried again once, three seconds after it was lost, and never after. This one connects
// afresh whenever the connection has gone, and the length it holds ahead can be chosen, and
// changed while it plays.
//
// Resting, the stream is not closed but paused (corked), emptied: a paused stream lets the
// server suspend its device just the same, and it keeps the server told how short a latency
// the game wants. A stream opened afresh instead is only played once the server has woken and
// played a block of its own length (up to two seconds on a sink nobody has asked for a short
// latency); a paused one is written first and then let go, and its first sample is the first
// the server plays.
class ServerPort : public OutputPort {
public:
    ~ServerPort() override
    {
        const Pulse &pa = pulse();
        if (!m_loop)
            return;
        pa.pa_threaded_mainloop_lock(m_loop);
        dropConnection();
        pa.pa_threaded_mainloop_unlock(m_loop);
        pa.pa_threaded_mainloop_stop(m_loop);
        pa.pa_threaded_mainloop_free(m_loop);
    }

    bool open(int frames, QDeadlineTimer deadline) override
    {
        const Pulse &pa = pulse();
        if (!pa.loaded || !startLoop())
            return false;
        Locked locked(m_loop);
        if (streamGood()) {
            // The server answers before anything is written: a server that has stopped answering
            // while the stream rested is not handed a sound it would play late.
            const bool answered = frames != m_frames ? setLength(frames, deadline)
                                                     : !m_paused || finished(pa.pa_stream_update_timing_info(m_stream, &ServerPort::done, this), deadline);
            if (!answered) {
                giveUp("no answer at the wake");
                return false;
            }
            return true;
        }
        dropStream();
        if (!contextGood() && !connect(deadline))
            return false;
        const pa_sample_spec format{PA_SAMPLE_S16NE, quint32(SoundMixer::kRate), 1};
        const pa_buffer_attr attr = attributes(frames);
        m_stream = pa.pa_stream_new(m_context, "Game sounds", &format, nullptr);
        if (!m_stream)
            return false;
        pa.pa_stream_set_state_callback(m_stream, &ServerPort::changed, this);
        pa.pa_stream_set_write_callback(m_stream, &ServerPort::request, this);
        pa.pa_stream_set_latency_update_callback(m_stream, &ServerPort::changed, this);
        // Its timing is asked for while it plays (see held()), not by libpulse's own timer, which
        // would wake the process every second and a half while it rests.
        const auto flags = pa_stream_flags_t(PA_STREAM_START_CORKED | PA_STREAM_INTERPOLATE_TIMING | PA_STREAM_ADJUST_LATENCY);
        if (pa.pa_stream_connect_playback(m_stream, nullptr, &attr, flags, nullptr, nullptr) < 0) {
            dropStream();
            return false;
        }
        waitFor([this] { return pulse().pa_stream_get_state(m_stream) != PA_STREAM_CREATING || !contextGood(); }, deadline);
        if (!streamGood()) {
            giveUp("the stream was not made");
            return false;
        }
        m_frames = frames;
        m_paused = true;
        return true;
    }

    void close(QDeadlineTimer deadline) override
    {
        if (!m_loop)
            return;
        const Pulse &pa = pulse();
        Locked locked(m_loop);
        if (!streamGood()) {
            dropConnection();
            return;
        }
        if (!m_paused) {
            if (!finished(pa.pa_stream_flush(m_stream, &ServerPort::done, this), deadline) ||
                !finished(pa.pa_stream_cork(m_stream, 1, &ServerPort::done, this), deadline)) {
                giveUp("no answer to pausing");
                return;
            }
            m_paused = true;
        }
    }

    qint64 held(QDeadlineTimer deadline) override
    {
        if (!m_loop)
            return -1;
        const Pulse &pa = pulse();
        Locked locked(m_loop);
        if (!streamGood())
            return -1;
        if (m_paused)
            return 0;
        if (!m_timingAsked.isValid() || m_timingAsked.hasExpired(kTimingMilliseconds)) {
            if (pa_operation *operation = pa.pa_stream_update_timing_info(m_stream, nullptr, nullptr))
                pa.pa_operation_unref(operation);
            m_timingAsked.start();
        }
        pa_usec_t latency = 0;
        int negative = 0;
        // Known once the server has answered the first timing request after the stream began.
        const bool known = waitFor([&] { return !streamGood() || pa.pa_stream_get_latency(m_stream, &latency, &negative) == 0; },
                                   starting(deadline));
        if (!known || !streamGood()) {
            giveUp("no answer to the latency query");
            return -1;
        }
        if (negative)
            return 0;
        return qint64((latency * SoundMixer::kRate + 999999) / 1000000);
    }

    bool write(const qint16 *frames, qint64 count, QDeadlineTimer deadline) override
    {
        if (!m_loop)
            return false;
        const Pulse &pa = pulse();
        Locked locked(m_loop);
        if (!streamGood())
            return false;
        const char *bytes = reinterpret_cast<const char *>(frames);
        std::size_t left = std::size_t(count) * 2;
        if (m_paused) {
            // The first piece is taken whole, before the stream is let go: a stream the server
            // has just made asks for more only once its device has woken (up to a few hundred
            // milliseconds), and the piece is never more than the stream's length.
            if (pa.pa_stream_write(m_stream, bytes, left, nullptr, 0, PA_SEEK_RELATIVE) < 0) {
                giveUp("a write refused");
                return false;
            }
            // Let go once the piece is there: the server plays it from its first sample.
            if (pa_operation *operation = pa.pa_stream_cork(m_stream, 0, nullptr, nullptr))
                pa.pa_operation_unref(operation);
            m_paused = false;
            m_startBy = QDeadlineTimer(kStartMilliseconds);
            return true;
        }
        while (left > 0) {
            std::size_t room = 0;
            const auto roomOrGone = [&] {
                if (!streamGood())
                    return true;
                room = pa.pa_stream_writable_size(m_stream);
                return room > 0;
            };
            if (!waitFor(roomOrGone, starting(deadline)) || !streamGood() || room == std::size_t(-1)) {
                giveUp("no room to write");
                return false;
            }
            const std::size_t piece = std::min(room, left) & ~std::size_t(1);
            if (pa.pa_stream_write(m_stream, bytes, piece, nullptr, 0, PA_SEEK_RELATIVE) < 0) {
                giveUp("a write refused");
                return false;
            }
            bytes += piece;
            left -= piece;
        }
        return true;
    }

    // Where the server's socket appears as it starts: the folder of the server named by
    // PULSE_SERVER when it is one local socket (none for any other), else the server's runtime
    // folder, or the user's runtime folder it is made in.
    QStringList comesBackIn() const override
    {
        if (qEnvironmentVariableIsSet("PULSE_SERVER")) {
            QString server = qEnvironmentVariable("PULSE_SERVER").trimmed();
            if (server.startsWith(QLatin1String("unix:")))
                server.remove(0, 5);
            if (!server.startsWith(QLatin1Char('/')) || server.contains(QLatin1Char(' ')))
                return {};
            return {QFileInfo(server).absolutePath()};
        }
        if (qEnvironmentVariableIsSet("PULSE_RUNTIME_PATH"))
            return {qEnvironmentVariable("PULSE_RUNTIME_PATH")};
        if (qEnvironmentVariableIsSet("XDG_RUNTIME_DIR")) {
            const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
            return {runtime + QLatin1String("/pulse"), runtime};
        }
        return {};
    }

private:
    struct Locked {
        pa_threaded_mainloop *loop;
        explicit Locked(pa_threaded_mainloop *l) : loop(l) { pulse().pa_threaded_mainloop_lock(loop); }
        ~Locked() { pulse().pa_threaded_mainloop_unlock(loop); }
    };

    // Callbacks, on the loop's thread: whoever waits looks again.
    void wakeWaiter() { pulse().pa_threaded_mainloop_signal(m_loop, 0); }
    static void changed(pa_stream *, void *self) { static_cast<ServerPort *>(self)->wakeWaiter(); }
    static void contextChanged(pa_context *, void *self) { static_cast<ServerPort *>(self)->wakeWaiter(); }
    static void request(pa_stream *, std::size_t, void *self) { static_cast<ServerPort *>(self)->wakeWaiter(); }
    static void done(pa_stream *, int, void *self) { static_cast<ServerPort *>(self)->wakeWaiter(); }
    static void timeUp(pa_mainloop_api *, pa_time_event *, const timeval *, void *self) { static_cast<ServerPort *>(self)->wakeWaiter(); }
    static void onLoopThread(pa_mainloop_api *, void *self)
    {
        static_cast<ServerPort *>(self)->m_loopThread = gettid();
        static_cast<ServerPort *>(self)->wakeWaiter();
    }

    // How long the server may take to start playing once the stream has been let go: it may
    // have to wake its device first (from a few to several hundred milliseconds).
    static constexpr int kStartMilliseconds = 2000;
    // The deadline of a wait, or later while the stream is starting.
    QDeadlineTimer starting(QDeadlineTimer deadline) const { return std::max(deadline, m_startBy); }

    // How often the server is asked for the stream's timing while it plays; in between, libpulse
    // interpolates it.
    static constexpr int kTimingMilliseconds = 250;

    // How the stream holds `frames` frames ahead.
    static pa_buffer_attr attributes(int frames)
    {
        pa_buffer_attr attr;
        attr.maxlength = ~quint32(0);
        attr.tlength = quint32(frames) * 2;
        // Starts again as soon as a little is there after the output ran dry, not only once the
        // whole length is.
        attr.prebuf = quint32(SoundMixer::kRate / 100) * 2;
        attr.minreq = ~quint32(0);
        attr.fragsize = ~quint32(0);
        return attr;
    }

    // Waits, the loop locked, until done() holds or the deadline has passed; whether it holds.
    // A timer of the loop wakes the wait at the deadline, whatever the server does.
    bool waitFor(const std::function<bool()> &done, QDeadlineTimer deadline)
    {
        const Pulse &pa = pulse();
        pa_mainloop_api *api = pa.pa_threaded_mainloop_get_api(m_loop);
        pa_time_event *timer = nullptr;
        bool held;
        while (!(held = done()) && !deadline.hasExpired()) {
            timeval when{};
            gettimeofday(&when, nullptr);
            const qint64 usec = qint64(when.tv_usec) + std::max<qint64>(1, deadline.remainingTimeNSecs() / 1000);
            when.tv_sec += time_t(usec / 1000000);
            when.tv_usec = suseconds_t(usec % 1000000);
            if (timer)
                api->time_restart(timer, &when);
            else
                timer = api->time_new(api, &when, &ServerPort::timeUp, this);
            pa.pa_threaded_mainloop_wait(m_loop);
        }
        if (timer)
            api->time_free(timer);
        return held;
    }

    // Waits, the loop locked, until an operation is over; false when the deadline passed first
    // or the stream went meanwhile. Nothing to wait for without an operation.
    bool finished(pa_operation *operation, QDeadlineTimer deadline)
    {
        if (!operation)
            return streamGood();
        const Pulse &pa = pulse();
        const bool over = waitFor([&] { return pa.pa_operation_get_state(operation) != PA_OPERATION_RUNNING || !streamGood(); },
                                  deadline);
        pa.pa_operation_unref(operation);
        return over && streamGood();
    }

    // Changes, in place, how much the live stream holds ahead.
    bool setLength(int frames, QDeadlineTimer deadline)
    {
        const pa_buffer_attr attr = attributes(frames);
        if (!finished(pulse().pa_stream_set_buffer_attr(m_stream, &attr, &ServerPort::done, this), deadline))
            return false;
        m_frames = frames;
        return true;
    }

    bool startLoop()
    {
        const Pulse &pa = pulse();
        if (m_loop)
            return true;
        m_loop = pa.pa_threaded_mainloop_new();
        if (!m_loop)
            return false;
        if (pa.pa_threaded_mainloop_start(m_loop) < 0) {
            pa.pa_threaded_mainloop_free(m_loop);
            m_loop = nullptr;
            return false;
        }
        // The loop's thread carries every byte to the server: it asks for real time as the
        // stream's thread does.
        pid_t thread = 0;
        {
            Locked locked(m_loop);
            pa.pa_mainloop_api_once(pa.pa_threaded_mainloop_get_api(m_loop), &ServerPort::onLoopThread, this);
            while (!(thread = m_loopThread))
                pa.pa_threaded_mainloop_wait(m_loop);
        }
        askForRealTime(thread);
        return true;
    }

    bool connect(QDeadlineTimer deadline)
    {
        const Pulse &pa = pulse();
        dropConnection();
        m_context = pa.pa_context_new(pa.pa_threaded_mainloop_get_api(m_loop), "Quillgrove");
        if (!m_context)
            return false;
        pa.pa_context_set_state_callback(m_context, &ServerPort::contextChanged, this);
        if (pa.pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
            dropConnection();
            return false;
        }
        waitFor([this] { return !contextGood() || pulse().pa_context_get_state(m_context) == PA_CONTEXT_READY; }, deadline);
        if (!contextGood() || pa.pa_context_get_state(m_context) != PA_CONTEXT_READY) {
            giveUp("no connection");
            return false;
        }
        return true;
    }

    bool contextGood() const { return m_context && PA_CONTEXT_IS_GOOD(pulse().pa_context_get_state(m_context)); }
    bool streamGood() const { return m_stream && contextGood() && pulse().pa_stream_get_state(m_stream) == PA_STREAM_READY; }

    void dropStream()
    {
        if (!m_stream)
            return;
        const Pulse &pa = pulse();
        pa.pa_stream_set_state_callback(m_stream, nullptr, nullptr);
        pa.pa_stream_set_write_callback(m_stream, nullptr, nullptr);
        pa.pa_stream_set_latency_update_callback(m_stream, nullptr, nullptr);
        pa.pa_stream_disconnect(m_stream);
        pa.pa_stream_unref(m_stream);
        m_stream = nullptr;
        m_paused = false;
        m_startBy = QDeadlineTimer(0);
        m_timingAsked.invalidate();
    }
    // Lets go of a server that failed to answer in time, or whose stream went.
    void giveUp(const char *why)
    {
        qCDebug(lcSound) << "audio server:" << why;
        dropConnection();
    }
    // Lets go of the server altogether: the next open connects afresh, so a connection that
    // stopped answering is never used again.
    void dropConnection()
    {
        dropStream();
        if (!m_context)
            return;
        const Pulse &pa = pulse();
        pa.pa_context_set_state_callback(m_context, nullptr, nullptr);
        pa.pa_context_disconnect(m_context);
        pa.pa_context_unref(m_context);
        m_context = nullptr;
    }

    pa_threaded_mainloop *m_loop = nullptr;
    pa_context *m_context = nullptr;
    pa_stream *m_stream = nullptr;
    int m_frames = 0;  // the length the stream holds ahead
    bool m_paused = false;  // corked: resting, or not yet written since it was made
    QElapsedTimer m_timingAsked;  // when the stream's timing was last asked for
    QDeadlineTimer m_startBy{0};  // how long the stream, let go, may take to start playing
    pid_t m_loopThread = 0;  // under the loop's lock
};

} // namespace

std::unique_ptr<OutputPort> audioServerPort() { return std::make_unique<ServerPort>(); }

} // namespace assets
