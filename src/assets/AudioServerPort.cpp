#include "assets/AudioServerPort.h"
#include "assets/RealTime.h"
#include "assets/SoundMixer.h"

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <type_traits>

#include <dlfcn.h>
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
    X(pa_stream_drain)                                                                                                       \
    X(pa_stream_get_latency)                                                                                                 \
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
// afresh whenever the connection has gone, and the length it holds ahead can be chosen.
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

    bool open(int frames) override
    {
        const Pulse &pa = pulse();
        if (!pa.loaded || !startLoop())
            return false;
        Locked locked(m_loop);
        if (m_stream && streamGood() && frames == m_frames && m_paused)
            return true;  // rested: let go at the next write
        if (m_stream && streamGood() && !m_paused)
            wait(pa.pa_stream_drain(m_stream, &ServerPort::done, this));  // what it holds is played first
        dropStream();
        if (!contextGood() && !connect())
            return false;
        const pa_sample_spec format{PA_SAMPLE_S16NE, quint32(SoundMixer::kRate), 1};
        pa_buffer_attr attr;
        attr.maxlength = ~quint32(0);
        attr.tlength = quint32(frames) * 2;
        // Starts again as soon as a little is there after the output ran dry, not only once the
        // whole length is.
        attr.prebuf = quint32(SoundMixer::kRate / 100) * 2;
        attr.minreq = ~quint32(0);
        attr.fragsize = ~quint32(0);
        m_stream = pa.pa_stream_new(m_context, "Game sounds", &format, nullptr);
        if (!m_stream)
            return false;
        pa.pa_stream_set_state_callback(m_stream, &ServerPort::changed, this);
        pa.pa_stream_set_write_callback(m_stream, &ServerPort::request, this);
        pa.pa_stream_set_latency_update_callback(m_stream, &ServerPort::changed, this);
        const auto flags = pa_stream_flags_t(PA_STREAM_START_CORKED | PA_STREAM_INTERPOLATE_TIMING | PA_STREAM_ADJUST_LATENCY |
                                             PA_STREAM_AUTO_TIMING_UPDATE);
        if (pa.pa_stream_connect_playback(m_stream, nullptr, &attr, flags, nullptr, nullptr) < 0) {
            dropStream();
            return false;
        }
        while (pa.pa_stream_get_state(m_stream) == PA_STREAM_CREATING && contextGood())
            pa.pa_threaded_mainloop_wait(m_loop);
        if (!streamGood()) {
            dropStream();
            return false;
        }
        m_frames = frames;
        m_paused = true;
        return true;
    }

    void close() override
    {
        if (!m_loop)
            return;
        const Pulse &pa = pulse();
        Locked locked(m_loop);
        if (!m_stream || !streamGood() || !contextGood()) {
            dropConnection();
            return;
        }
        if (!m_paused) {
            wait(pa.pa_stream_flush(m_stream, &ServerPort::done, this));
            wait(pa.pa_stream_cork(m_stream, 1, &ServerPort::done, this));
            m_paused = true;
        }
    }

    qint64 held() override
    {
        if (!m_loop)
            return -1;
        const Pulse &pa = pulse();
        Locked locked(m_loop);
        if (!m_stream || !streamGood())
            return -1;
        if (m_paused)
            return 0;
        pa_usec_t latency = 0;
        int negative = 0;
        // Known once the server has answered the first timing request after the stream began.
        while (pa.pa_stream_get_latency(m_stream, &latency, &negative) < 0) {
            if (!streamGood())
                return -1;
            pa.pa_threaded_mainloop_wait(m_loop);
        }
        if (negative)
            return 0;
        return qint64((latency * SoundMixer::kRate + 999999) / 1000000);
    }

    bool write(const qint16 *frames, qint64 count) override
    {
        if (!m_loop)
            return false;
        const Pulse &pa = pulse();
        Locked locked(m_loop);
        const char *bytes = reinterpret_cast<const char *>(frames);
        std::size_t left = std::size_t(count) * 2;
        while (left > 0) {
            if (!m_stream || !streamGood())
                return false;
            const std::size_t room = pa.pa_stream_writable_size(m_stream);
            if (room == std::size_t(-1))
                return false;
            if (room == 0) {
                pa.pa_threaded_mainloop_wait(m_loop);
                continue;
            }
            const std::size_t piece = std::min(room, left) & ~std::size_t(1);
            if (pa.pa_stream_write(m_stream, bytes, piece, nullptr, 0, PA_SEEK_RELATIVE) < 0)
                return false;
            bytes += piece;
            left -= piece;
            if (m_paused) {
                // Let go once the first piece is there: the server plays it from its first sample.
                if (pa_operation *operation = pa.pa_stream_cork(m_stream, 0, nullptr, nullptr))
                    pa.pa_operation_unref(operation);
                m_paused = false;
            }
        }
        return true;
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
    static void onLoopThread(pa_mainloop_api *, void *self)
    {
        static_cast<ServerPort *>(self)->m_loopThread = gettid();
        static_cast<ServerPort *>(self)->wakeWaiter();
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

    bool connect()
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
        while (pa.pa_context_get_state(m_context) != PA_CONTEXT_READY) {
            if (!contextGood()) {
                dropConnection();
                return false;
            }
            pa.pa_threaded_mainloop_wait(m_loop);
        }
        return true;
    }

    bool contextGood() const { return m_context && PA_CONTEXT_IS_GOOD(pulse().pa_context_get_state(m_context)); }
    bool streamGood() const { return m_stream && contextGood() && pulse().pa_stream_get_state(m_stream) == PA_STREAM_READY; }

    // Waits, the loop locked, until an operation is over; nothing for none.
    void wait(pa_operation *operation)
    {
        if (!operation)
            return;
        const Pulse &pa = pulse();
        while (pa.pa_operation_get_state(operation) == PA_OPERATION_RUNNING && streamGood())
            pa.pa_threaded_mainloop_wait(m_loop);
        pa.pa_operation_unref(operation);
    }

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
    }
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
    pid_t m_loopThread = 0;  // under the loop's lock
};

} // namespace

std::unique_ptr<OutputPort> audioServerPort() { return std::make_unique<ServerPort>(); }

} // namespace assets
