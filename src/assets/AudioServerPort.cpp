#include "assets/AudioServerPort.h"
#include "assets/RealTime.h"
#include "assets/SoundLog.h"
#include "assets/SoundMixer.h"

#include <pulse/pulseaudio.h>

#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QObject>

#include <algorithm>
#include <atomic>
#include <ctime>
#include <vector>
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
    X(pa_threaded_mainloop_in_thread)                                                                                        \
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
    X(pa_stream_set_underflow_callback)                                                                                      \
    X(pa_stream_writable_size)                                                                                               \
    X(pa_stream_write)                                                                                                       \
    X(pa_stream_cork)                                                                                                        \
    X(pa_stream_flush)                                                                                                       \
    X(pa_stream_get_latency)                                                                                                 \
    X(pa_stream_set_buffer_attr)                                                                                             \
    X(pa_stream_update_timing_info)                                                                                          \
    X(pa_stream_get_timing_info)                                                                                             \
    X(pa_stream_get_underflow_index)                                                                                         \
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

// An operation nobody waits for.
void letGo(pa_operation *operation)
{
    if (operation)
        pulse().pa_operation_unref(operation);
}

// Where the server's socket appears as it starts: the folder of the server named by
// PULSE_SERVER when it is one local socket (none for any other), else the server's runtime
// folder, or the user's runtime folder it is made in; nearest first.
QStringList socketFolders()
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

// The sockets where libpulse looks for the server when none is named: the user's and the
// system's; none when a server is named (PULSE_SERVER) or the user's runtime folder is unknown.
std::vector<QByteArray> defaultSockets()
{
    if (qEnvironmentVariableIsSet("PULSE_SERVER"))
        return {};
    QByteArray runtime = qgetenv("PULSE_RUNTIME_PATH");
    if (runtime.isEmpty()) {
        if (!qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"))
            return {};
        runtime = qgetenv("XDG_RUNTIME_DIR") + "/pulse";
    }
    return {runtime + "/native", QByteArrayLiteral("/var/run/pulse/native")};
}

// The audio server's playback stream, through libpulse's threaded main loop: every event of the
// server is a callback on the loop's thread (under the loop's lock), handed straight to the
// driver, which answers it there. Qt 6.4's own audio output cannot come back once the server
// has been gone for more than a few seconds; this one connects afresh whenever it is asked to.
//
// Resting, the stream is not closed but paused (corked), emptied: a paused stream lets the
// server suspend its device just the same, and it keeps the server told how short a latency
// the game wants. A stream opened afresh instead is only played once the server has woken and
// played a block of its own length; a paused one is written first and then let go, and its
// first sample is the first the server plays.
class ServerPort : public QObject, public OutputPort {
public:
    ServerPort()
    {
        const Pulse &pa = pulse();
        if (!pa.loaded || !(m_loop = pa.pa_threaded_mainloop_new()))
            return;
        pa_mainloop_api *api = pa.pa_threaded_mainloop_get_api(m_loop);
        m_timer = api->time_new(api, nullptr, &ServerPort::timeUp, this);
        m_woken = api->defer_new(api, &ServerPort::wokenUp, this);
        api->defer_enable(m_woken, 0);
        if (pa.pa_threaded_mainloop_start(m_loop) < 0) {
            api->time_free(m_timer);
            api->defer_free(m_woken);
            pa.pa_threaded_mainloop_free(m_loop);
            m_loop = nullptr;
            return;
        }
        // The loop's thread carries every byte to the server: it asks for real time.
        pid_t thread = 0;
        {
            Locked locked(m_loop);
            pa.pa_mainloop_api_once(api, &ServerPort::onLoopThread, this);
            while (!(thread = m_loopThread))
                pa.pa_threaded_mainloop_wait(m_loop);
        }
        askForRealTime(thread);
    }

    ~ServerPort() override
    {
        if (!m_loop)
            return;
        const Pulse &pa = pulse();
        {
            Locked locked(m_loop);
            m_events = nullptr;
            disconnect();
            pa_mainloop_api *api = pa.pa_threaded_mainloop_get_api(m_loop);
            api->time_free(m_timer);
            api->defer_free(m_woken);
        }
        pa.pa_threaded_mainloop_stop(m_loop);
        pa.pa_threaded_mainloop_free(m_loop);
    }

    void setEvents(OutputEvents *events) override { m_events = events; }

    void wake() override
    {
        if (!m_loop)
            return;
        const Pulse &pa = pulse();
        pa_mainloop_api *api = pa.pa_threaded_mainloop_get_api(m_loop);
        m_wanted.store(true);
        if (pa.pa_threaded_mainloop_in_thread(m_loop)) {
            api->defer_enable(m_woken, 1);
            return;
        }
        Locked locked(m_loop);
        api->defer_enable(m_woken, 1);
    }

    qint64 now() const override
    {
        timespec t{};
        clock_gettime(CLOCK_MONOTONIC, &t);
        return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
    }

    void startTimer(qint64 at) override
    {
        // libpulse's time events are set by the wall clock, and taken over to its own
        // monotonic clock as they are set.
        timeval when{};
        gettimeofday(&when, nullptr);
        const qint64 usec = qint64(when.tv_usec) + std::max<qint64>(0, at - now()) * 1000;
        when.tv_sec += time_t(usec / 1000000);
        when.tv_usec = suseconds_t(usec % 1000000);
        api()->time_restart(m_timer, &when);
    }

    void stopTimer() override { api()->time_restart(m_timer, nullptr); }

    bool connect(qint64 frames) override
    {
        const Pulse &pa = pulse();
        disconnect();
        if (!m_loop)
            return false;
        m_frames = frames;
        // The last try found no server anywhere and its socket is still not there: libpulse
        // would find none either, so no connection is made (a game left without a server wakes
        // once a try). Someone waiting to play has it looked for everywhere all the same.
        const bool wanted = m_wanted.exchange(false);
        if (!wanted && m_foundNone && !m_sockets.empty() &&
            std::none_of(m_sockets.begin(), m_sockets.end(), [](const QByteArray &s) { return access(s.constData(), F_OK) == 0; }))
            return false;
        m_context = pa.pa_context_new(api(), "Quillgrove");
        if (!m_context)
            return false;
        pa.pa_context_set_state_callback(m_context, &ServerPort::contextChanged, this);
        // With no server there, libpulse tells the failure from within pa_context_connect(): it
        // is this call's false, not a loss.
        const bool started = m_connecting.connect([&] { return pa.pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0; });
        m_foundNone = !started;
        if (!started) {
            disconnect();
            return false;
        }
        return true;
    }

    void disconnect() override
    {
        const Pulse &pa = pulse();
        if (m_stream) {
            pa.pa_stream_set_state_callback(m_stream, nullptr, nullptr);
            pa.pa_stream_set_write_callback(m_stream, nullptr, nullptr);
            pa.pa_stream_set_underflow_callback(m_stream, nullptr, nullptr);
            pa.pa_stream_disconnect(m_stream);
            pa.pa_stream_unref(m_stream);
            m_stream = nullptr;
        }
        if (m_context) {
            pa.pa_context_set_state_callback(m_context, nullptr, nullptr);
            pa.pa_context_disconnect(m_context);
            pa.pa_context_unref(m_context);
            m_context = nullptr;
        }
        m_timingAsked = -1;
    }

    void setLength(qint64 frames) override
    {
        m_frames = frames;
        if (!m_stream)
            return;
        const pa_buffer_attr attr = attributes(frames);
        letGo(pulse().pa_stream_set_buffer_attr(m_stream, &attr, nullptr, nullptr));
    }

    qint64 writtenAfterDry() const override
    {
        const Pulse &pa = pulse();
        if (!m_stream)
            return -1;
        // Where it ran dry is an index into what was written (in bytes), as is the write index
        // libpulse keeps up to date as the stream is written.
        const int64_t dryAt = pa.pa_stream_get_underflow_index(m_stream);
        const pa_timing_info *timing = pa.pa_stream_get_timing_info(m_stream);
        if (dryAt < 0 || !timing || timing->write_index_corrupt)
            return -1;
        return std::max<qint64>(0, qint64(timing->write_index - dryAt) / 2);
    }

    qint64 writable() const override
    {
        if (!m_stream)
            return 0;
        const std::size_t bytes = pulse().pa_stream_writable_size(m_stream);
        return bytes == std::size_t(-1) ? 0 : qint64(bytes / 2);
    }

    void write(const qint16 *frames, qint64 count) override
    {
        if (m_stream && count > 0)
            pulse().pa_stream_write(m_stream, frames, std::size_t(count) * 2, nullptr, 0, PA_SEEK_RELATIVE);
    }

    qint64 held() const override
    {
        const Pulse &pa = pulse();
        if (!m_stream)
            return 0;
        // Asked of the server now and then while the stream plays; libpulse interpolates in
        // between. Nobody waits for the answer.
        const qint64 time = now();
        if (m_timingAsked < 0 || time - m_timingAsked >= kTimingMilliseconds) {
            letGo(pa.pa_stream_update_timing_info(m_stream, nullptr, nullptr));
            m_timingAsked = time;
        }
        pa_usec_t latency = 0;
        int negative = 0;
        if (pa.pa_stream_get_latency(m_stream, &latency, &negative) != 0)
            return m_frames;  // not told yet: at most what it holds
        return negative ? 0 : qint64((latency * SoundMixer::kRate + 999999) / 1000000);
    }

    void pause(bool paused) override
    {
        const Pulse &pa = pulse();
        if (!m_stream)
            return;
        // Paused, then emptied: emptied first, the server takes back what its device had been
        // given when the pause comes, and plays it before the next sound.
        letGo(pa.pa_stream_cork(m_stream, paused ? 1 : 0, nullptr, nullptr));
        if (paused)
            letGo(pa.pa_stream_flush(m_stream, nullptr, nullptr));
        m_timingAsked = -1;
    }

    void watchForReturn(bool on) override
    {
        // The watch lives on this object's thread, which has an event loop: told of a change
        // only (each try while the server stays lost would wake that thread), or while no
        // folder is watched (one may have been made).
        if (on == m_watchAsked && !(on && !m_watchesFolder.load()))
            return;
        m_watchAsked = on;
        QMetaObject::invokeMethod(this, [this, on] { watch(on); }, Qt::QueuedConnection);
    }

private:
    struct Locked {
        pa_threaded_mainloop *loop;
        explicit Locked(pa_threaded_mainloop *l) : loop(l) { pulse().pa_threaded_mainloop_lock(loop); }
        ~Locked() { pulse().pa_threaded_mainloop_unlock(loop); }
    };

    // How often the server is asked for the stream's timing while it plays.
    static constexpr int kTimingMilliseconds = 250;

    pa_mainloop_api *api() const { return pulse().pa_threaded_mainloop_get_api(m_loop); }

    // How the stream holds `frames` frames ahead.
    static pa_buffer_attr attributes(qint64 frames)
    {
        const StreamAsk ask = serverStreamAsk(frames);
        pa_buffer_attr attr;
        attr.maxlength = ~quint32(0);
        attr.tlength = quint32(ask.length) * 2;
        attr.prebuf = quint32(ask.start) * 2;
        attr.minreq = ~quint32(0);
        attr.fragsize = ~quint32(0);
        return attr;
    }

    // The callbacks, on the loop's thread with its lock held.
    static void onLoopThread(pa_mainloop_api *, void *self)
    {
        static_cast<ServerPort *>(self)->m_loopThread = gettid();
        pulse().pa_threaded_mainloop_signal(static_cast<ServerPort *>(self)->m_loop, 0);
    }
    static void timeUp(pa_mainloop_api *api, pa_time_event *event, const timeval *, void *self)
    {
        api->time_restart(event, nullptr);
        if (OutputEvents *events = static_cast<ServerPort *>(self)->m_events)
            events->timeUp();
    }
    static void wokenUp(pa_mainloop_api *api, pa_defer_event *event, void *self)
    {
        api->defer_enable(event, 0);
        if (OutputEvents *events = static_cast<ServerPort *>(self)->m_events)
            events->woken();
    }
    static void contextChanged(pa_context *context, void *self) { static_cast<ServerPort *>(self)->contextChanged(context); }
    static void streamChanged(pa_stream *stream, void *self) { static_cast<ServerPort *>(self)->streamChanged(stream); }
    static void request(pa_stream *, std::size_t bytes, void *self)
    {
        if (OutputEvents *events = static_cast<ServerPort *>(self)->m_events)
            events->requested(qint64(bytes / 2));
    }
    static void ranDry(pa_stream *, void *self)
    {
        if (OutputEvents *events = static_cast<ServerPort *>(self)->m_events)
            events->underflow();
    }

    void contextChanged(pa_context *context)
    {
        const Pulse &pa = pulse();
        const pa_context_state_t state = pa.pa_context_get_state(context);
        if (!PA_CONTEXT_IS_GOOD(state)) {
            tellLost();
            return;
        }
        if (state != PA_CONTEXT_READY || m_stream)
            return;
        const pa_sample_spec format{PA_SAMPLE_S16NE, quint32(SoundMixer::kRate), 1};
        const pa_buffer_attr attr = attributes(m_frames);
        m_stream = pa.pa_stream_new(context, "Game sounds", &format, nullptr);
        if (!m_stream) {
            tellLost();
            return;
        }
        pa.pa_stream_set_state_callback(m_stream, &ServerPort::streamChanged, this);
        pa.pa_stream_set_write_callback(m_stream, &ServerPort::request, this);
        pa.pa_stream_set_underflow_callback(m_stream, &ServerPort::ranDry, this);
        // Its timing is asked for while it plays (see held()), not by libpulse's own timer, which
        // would wake the process every second and a half while it rests.
        const auto flags = pa_stream_flags_t(PA_STREAM_START_CORKED | PA_STREAM_INTERPOLATE_TIMING | PA_STREAM_ADJUST_LATENCY);
        if (pa.pa_stream_connect_playback(m_stream, nullptr, &attr, flags, nullptr, nullptr) < 0)
            tellLost();
    }

    void streamChanged(pa_stream *stream)
    {
        const pa_stream_state_t state = pulse().pa_stream_get_state(stream);
        if (state == PA_STREAM_READY) {
            if (m_events)
                m_events->ready();
        } else if (state == PA_STREAM_FAILED || state == PA_STREAM_TERMINATED) {
            tellLost();
        }
    }

    void tellLost()
    {
        if (!m_connecting.tellFailure())
            return;  // connect() says so
        if (m_events)
            m_events->lost();  // the driver lets go of the connection
        else
            disconnect();
    }

    // On this object's thread: watches the nearest folder that is there of those where the
    // server's socket appears (looked at again at each loss, so a nearer one made meanwhile
    // takes over), or none.
    void watch(bool on)
    {
        QString folder;
        if (on) {
            const QStringList places = socketFolders();
            const auto there = std::find_if(places.begin(), places.end(), [](const QString &f) { return QFileInfo(f).isDir(); });
            if (there != places.end())
                folder = *there;
        }
        if (folder == m_watched)
            return;
        if (!m_watcher) {
            m_watcher = new QFileSystemWatcher(this);
            QObject::connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, [this] {
                if (!m_loop)
                    return;
                watch(true);  // a nearer folder made meanwhile takes over
                Locked locked(m_loop);
                if (m_events)
                    m_events->comingBack();
            });
        }
        if (!m_watched.isEmpty())
            m_watcher->removePath(m_watched);
        m_watched = folder;
        if (!folder.isEmpty() && !m_watcher->addPath(folder))
            m_watched.clear();
        m_watchesFolder.store(!m_watched.isEmpty());
    }

    pa_threaded_mainloop *m_loop = nullptr;
    pa_time_event *m_timer = nullptr;
    pa_defer_event *m_woken = nullptr;
    pid_t m_loopThread = 0;  // under the loop's lock
    OutputEvents *m_events = nullptr;
    // Under the loop's lock.
    pa_context *m_context = nullptr;
    pa_stream *m_stream = nullptr;
    qint64 m_frames = 0;  // the length the stream holds ahead
    mutable qint64 m_timingAsked = -1;  // when the stream's timing was last asked for
    ConnectGuard m_connecting;
    bool m_foundNone = false;  // the last try found no server
    bool m_watchAsked = false;  // the last watchForReturn()
    const std::vector<QByteArray> m_sockets = defaultSockets();
    std::atomic<bool> m_wanted{true};  // woken since the last try: someone may wait to play
    std::atomic<bool> m_watchesFolder{false};  // on this object's thread: a folder is watched
    // On this object's thread.
    QFileSystemWatcher *m_watcher = nullptr;
    QString m_watched;
};

} // namespace

StreamAsk serverStreamAsk(qint64 frames)
{
    // After the server ran dry it starts again once half the length is there: soon, and with
    // enough in hand not to run dry again at once (a burst between two silences).
    return {frames, frames / 2};
}

std::unique_ptr<OutputPort> audioServerPort() { return std::make_unique<ServerPort>(); }

} // namespace assets
