#include "assets/EffectsOutput.h"
#include "assets/SoundLog.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <numeric>
#include <type_traits>

#include <dlfcn.h>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

namespace assets {

namespace {

// How fast the mix comes back up after a loud sum: by 1/e every 50 ms.
const double kReleaseFactor = std::exp(-1.0 / (0.05 * EffectsOutput::kRate));
// The gain of the effects while speech plays, and how much it moves each frame as it glides.
const double kDucked = std::pow(10.0, EffectsOutput::kDuckDecibels / 20.0);
const double kDuckStep = (1.0 - kDucked) / EffectsOutput::kDuckRampFrames;

// Asks for real-time scheduling of a thread of the game's (by its id), as audio programs do, so
// a busy machine does not hold up the output: directly where the limits allow it, else through
// the desktop's RealtimeKit. Without either it runs as before, silently.
void askForRealTime(pid_t thread)
{
    constexpr int kPriority = 5;
    sched_param param{};
    param.sched_priority = kPriority;
    if (sched_setscheduler(thread, SCHED_RR | SCHED_RESET_ON_FORK, &param) == 0)
        return;
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected())
        return;
    const QString service = QStringLiteral("org.freedesktop.RealtimeKit1");
    const QString path = QStringLiteral("/org/freedesktop/RealtimeKit1");
    const auto property = [&](const char *name) -> QVariant {
        QDBusMessage get = QDBusMessage::createMethodCall(service, path, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                          QStringLiteral("Get"));
        get << service << QString::fromLatin1(name);
        const QDBusMessage reply = bus.call(get, QDBus::Block, 500);
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return {};
        return reply.arguments().constFirst().value<QDBusVariant>().variant();
    };
    const QVariant maxPriority = property("MaxRealtimePriority");
    const QVariant maxTime = property("RTTimeUSecMax");
    if (!maxPriority.isValid() || !maxTime.isValid() || maxPriority.toInt() < 1)
        return;
    // RealtimeKit grants it only to a process that a runaway real-time thread cannot hang.
    rlimit limit{};
    if (getrlimit(RLIMIT_RTTIME, &limit) != 0)
        return;
    const rlim_t most = rlim_t(maxTime.toLongLong());
    if (limit.rlim_max == RLIM_INFINITY || limit.rlim_max > most) {
        limit.rlim_cur = limit.rlim_max = most;
        if (setrlimit(RLIMIT_RTTIME, &limit) != 0)
            return;
    }
    QDBusMessage make = QDBusMessage::createMethodCall(service, path, service, QStringLiteral("MakeThreadRealtime"));
    make << quint64(thread) << quint32(std::min(kPriority, maxPriority.toInt()));
    bus.call(make, QDBus::Block, 500);
}

// The audio server's playback stream, through libpulse, loaded when the stream first opens (no
// library, no output). Qt 6.4's own audio output cannot come back once the server has been gone
// for more than a few seconds: its connection to the server is tried again once, three seconds
// after it was lost, and never after. This one connects afresh whenever the connection has
// gone, and the length it holds ahead can be chosen.
//
// Resting, the stream is not closed but paused (corked), emptied: a paused stream lets the
// server suspend its device just the same, and it keeps the server told how short a latency
// the game wants. A stream opened afresh instead is only played once the server has woken and
// played a block of its own length (up to two seconds on a sink nobody has asked for a short
// latency); a paused one is written first and then let go, and its first sample is the first
// the server plays.
class ServerPort : public EffectsOutput::Port {
public:
    ~ServerPort() override
    {
        const Api &pulse = api();
        if (!m_loop)
            return;
        pulse.lock(m_loop);
        dropConnection();
        pulse.unlock(m_loop);
        pulse.stop(m_loop);
        pulse.freeLoop(m_loop);
    }

    bool open(int frames) override
    {
        const Api &pulse = api();
        if (!pulse.loaded || !startLoop())
            return false;
        Locked locked(m_loop);
        if (m_stream && streamGood() && frames == m_frames && m_paused)
            return true;  // rested: let go at the next write
        if (m_stream && streamGood() && !m_paused)
            wait(pulse.drain(m_stream, &ServerPort::done, this));  // what it holds is played first
        dropStream();
        if (!contextGood() && !connect())
            return false;
        const SampleFormat format{kS16LittleEndian, quint32(EffectsOutput::kRate), 1};
        BufferAttr attr;
        attr.tlength = quint32(frames) * 2;
        // Starts again as soon as a little is there after the output ran dry, not only once the
        // whole length is.
        attr.prebuf = quint32(EffectsOutput::kRate / 100) * 2;
        m_stream = pulse.newStream(m_context, "Game sounds", &format, nullptr);
        if (!m_stream)
            return false;
        pulse.streamStateCallback(m_stream, &ServerPort::changed, this);
        pulse.writeCallback(m_stream, &ServerPort::request, this);
        pulse.latencyCallback(m_stream, &ServerPort::changed, this);
        if (pulse.connectPlayback(m_stream, nullptr, &attr, kStartPaused | kInterpolateTiming | kAdjustLatency | kAutoTimingUpdate,
                                  nullptr, nullptr) < 0) {
            dropStream();
            return false;
        }
        while (pulse.streamState(m_stream) == kStreamCreating && contextGood())
            pulse.wait(m_loop);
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
        const Api &pulse = api();
        Locked locked(m_loop);
        if (!m_stream || !streamGood() || !contextGood()) {
            dropConnection();
            return;
        }
        if (!m_paused) {
            wait(pulse.flush(m_stream, &ServerPort::done, this));
            wait(pulse.cork(m_stream, 1, &ServerPort::done, this));
            m_paused = true;
        }
    }

    qint64 held() override
    {
        if (!m_loop)
            return -1;
        const Api &pulse = api();
        Locked locked(m_loop);
        if (!m_stream || !streamGood())
            return -1;
        if (m_paused)
            return 0;
        quint64 latency = 0;
        int negative = 0;
        // Known once the server has answered the first timing request after the stream began.
        while (pulse.latency(m_stream, &latency, &negative) < 0) {
            if (!streamGood())
                return -1;
            pulse.wait(m_loop);
        }
        if (negative)
            return 0;
        return qint64((latency * EffectsOutput::kRate + 999999) / 1000000);
    }

    bool write(const qint16 *frames, qint64 count) override
    {
        if (!m_loop)
            return false;
        const Api &pulse = api();
        Locked locked(m_loop);
        const char *bytes = reinterpret_cast<const char *>(frames);
        std::size_t left = std::size_t(count) * 2;
        while (left > 0) {
            if (!m_stream || !streamGood())
                return false;
            const std::size_t room = pulse.writableSize(m_stream);
            if (room == std::size_t(-1))
                return false;
            if (room == 0) {
                pulse.wait(m_loop);
                continue;
            }
            const std::size_t piece = std::min(room, left) & ~std::size_t(1);
            if (pulse.write(m_stream, bytes, piece, nullptr, 0, 0) < 0)
                return false;
            bytes += piece;
            left -= piece;
            if (m_paused) {
                // Let go once the first piece is there: the server plays it from its first sample.
                if (void *operation = pulse.cork(m_stream, 0, nullptr, nullptr))
                    pulse.unrefOperation(operation);
                m_paused = false;
            }
        }
        return true;
    }

private:
    // libpulse's interface, as its headers declare it.
    struct Loop;
    struct Context;
    struct Stream;
    struct SampleFormat {
        int format;
        quint32 rate;
        quint8 channels;
    };
    struct BufferAttr {
        quint32 maxlength = ~quint32(0);
        quint32 tlength = ~quint32(0);
        quint32 prebuf = ~quint32(0);
        quint32 minreq = ~quint32(0);
        quint32 fragsize = ~quint32(0);
    };
    static constexpr int kS16LittleEndian = 3;
    static constexpr int kContextReady = 4;
    static constexpr int kStreamCreating = 1;
    static constexpr int kStreamReady = 2;
    static constexpr int kOperationRunning = 0;
    static constexpr unsigned kNoAutoSpawn = 0x1;
    static constexpr unsigned kStartPaused = 0x1;  // PA_STREAM_START_CORKED
    static constexpr unsigned kInterpolateTiming = 0x2;
    static constexpr unsigned kAutoTimingUpdate = 0x8;
    static constexpr unsigned kAdjustLatency = 0x2000;
    using Notify = void (*)(void *object, void *self);
    using Request = void (*)(Stream *stream, std::size_t bytes, void *self);
    using Success = void (*)(Stream *stream, int success, void *self);
    using Once = void (*)(void *api, void *self);
    struct Api {
        bool loaded = false;
        Loop *(*newLoop)() = nullptr;
        void (*freeLoop)(Loop *) = nullptr;
        int (*start)(Loop *) = nullptr;
        void (*stop)(Loop *) = nullptr;
        void (*lock)(Loop *) = nullptr;
        void (*unlock)(Loop *) = nullptr;
        void (*wait)(Loop *) = nullptr;
        void (*signal)(Loop *, int) = nullptr;
        void *(*loopApi)(Loop *) = nullptr;
        void (*once)(void *, Once, void *) = nullptr;
        Context *(*newContext)(void *, const char *) = nullptr;
        int (*connect)(Context *, const char *, unsigned, const void *) = nullptr;
        void (*disconnect)(Context *) = nullptr;
        void (*unrefContext)(Context *) = nullptr;
        int (*contextState)(Context *) = nullptr;
        void (*contextStateCallback)(Context *, Notify, void *) = nullptr;
        Stream *(*newStream)(Context *, const char *, const SampleFormat *, const void *) = nullptr;
        int (*connectPlayback)(Stream *, const char *, const BufferAttr *, unsigned, const void *, Stream *) = nullptr;
        int (*disconnectStream)(Stream *) = nullptr;
        void (*unrefStream)(Stream *) = nullptr;
        int (*streamState)(Stream *) = nullptr;
        void (*streamStateCallback)(Stream *, Notify, void *) = nullptr;
        void (*writeCallback)(Stream *, Request, void *) = nullptr;
        void (*latencyCallback)(Stream *, Notify, void *) = nullptr;
        std::size_t (*writableSize)(Stream *) = nullptr;
        int (*write)(Stream *, const void *, std::size_t, void (*)(void *), qint64, int) = nullptr;
        void *(*cork)(Stream *, int, Success, void *) = nullptr;
        void *(*flush)(Stream *, Success, void *) = nullptr;
        void *(*drain)(Stream *, Success, void *) = nullptr;
        int (*latency)(Stream *, quint64 *, int *) = nullptr;
        int (*operationState)(void *) = nullptr;
        void (*unrefOperation)(void *) = nullptr;
    };
    static const Api &api()
    {
        static const Api loaded = [] {
            Api a;
            void *library = dlopen("libpulse.so.0", RTLD_NOW | RTLD_LOCAL);
            if (!library)
                return a;
            bool all = true;
            const auto find = [library, &all](auto &function, const char *name) {
                function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(library, name));
                all = all && function;
            };
            find(a.newLoop, "pa_threaded_mainloop_new");
            find(a.freeLoop, "pa_threaded_mainloop_free");
            find(a.start, "pa_threaded_mainloop_start");
            find(a.stop, "pa_threaded_mainloop_stop");
            find(a.lock, "pa_threaded_mainloop_lock");
            find(a.unlock, "pa_threaded_mainloop_unlock");
            find(a.wait, "pa_threaded_mainloop_wait");
            find(a.signal, "pa_threaded_mainloop_signal");
            find(a.loopApi, "pa_threaded_mainloop_get_api");
            find(a.once, "pa_mainloop_api_once");
            find(a.newContext, "pa_context_new");
            find(a.connect, "pa_context_connect");
            find(a.disconnect, "pa_context_disconnect");
            find(a.unrefContext, "pa_context_unref");
            find(a.contextState, "pa_context_get_state");
            find(a.contextStateCallback, "pa_context_set_state_callback");
            find(a.newStream, "pa_stream_new");
            find(a.connectPlayback, "pa_stream_connect_playback");
            find(a.disconnectStream, "pa_stream_disconnect");
            find(a.unrefStream, "pa_stream_unref");
            find(a.streamState, "pa_stream_get_state");
            find(a.streamStateCallback, "pa_stream_set_state_callback");
            find(a.writeCallback, "pa_stream_set_write_callback");
            find(a.latencyCallback, "pa_stream_set_latency_update_callback");
            find(a.writableSize, "pa_stream_writable_size");
            find(a.write, "pa_stream_write");
            find(a.cork, "pa_stream_cork");
            find(a.flush, "pa_stream_flush");
            find(a.drain, "pa_stream_drain");
            find(a.latency, "pa_stream_get_latency");
            find(a.operationState, "pa_operation_get_state");
            find(a.unrefOperation, "pa_operation_unref");
            a.loaded = all;
            return a;
        }();
        return loaded;
    }

    struct Locked {
        Loop *loop;
        explicit Locked(Loop *l) : loop(l) { api().lock(loop); }
        ~Locked() { api().unlock(loop); }
    };

    // Callbacks, on the loop's thread: whoever waits looks again.
    static void changed(void *, void *self) { api().signal(static_cast<ServerPort *>(self)->m_loop, 0); }
    static void request(Stream *, std::size_t, void *self) { api().signal(static_cast<ServerPort *>(self)->m_loop, 0); }
    static void done(Stream *, int, void *self) { api().signal(static_cast<ServerPort *>(self)->m_loop, 0); }
    static void onLoopThread(void *, void *self)
    {
        static_cast<ServerPort *>(self)->m_loopThread = gettid();
        api().signal(static_cast<ServerPort *>(self)->m_loop, 0);
    }

    bool startLoop()
    {
        const Api &pulse = api();
        if (m_loop)
            return true;
        m_loop = pulse.newLoop();
        if (!m_loop)
            return false;
        if (pulse.start(m_loop) < 0) {
            pulse.freeLoop(m_loop);
            m_loop = nullptr;
            return false;
        }
        // The loop's thread carries every byte to the server: it asks for real time as the
        // stream's thread does.
        pid_t thread = 0;
        {
            Locked locked(m_loop);
            pulse.once(pulse.loopApi(m_loop), &ServerPort::onLoopThread, this);
            while (!(thread = m_loopThread))
                pulse.wait(m_loop);
        }
        askForRealTime(thread);
        return true;
    }

    bool connect()
    {
        const Api &pulse = api();
        dropConnection();
        m_context = pulse.newContext(pulse.loopApi(m_loop), "Quillgrove");
        if (!m_context)
            return false;
        pulse.contextStateCallback(m_context, &ServerPort::changed, this);
        if (pulse.connect(m_context, nullptr, kNoAutoSpawn, nullptr) < 0) {
            dropConnection();
            return false;
        }
        for (int state = pulse.contextState(m_context); state != kContextReady; state = pulse.contextState(m_context)) {
            if (!contextGood()) {
                dropConnection();
                return false;
            }
            pulse.wait(m_loop);
        }
        return true;
    }

    bool contextGood() const
    {
        if (!m_context)
            return false;
        const int state = api().contextState(m_context);
        return state >= 1 && state <= kContextReady;
    }
    bool streamGood() const
    {
        return m_stream && contextGood() && api().streamState(m_stream) == kStreamReady;
    }

    // Waits, the loop locked, until an operation is over; nothing for none.
    void wait(void *operation)
    {
        if (!operation)
            return;
        const Api &pulse = api();
        while (pulse.operationState(operation) == kOperationRunning && streamGood())
            pulse.wait(m_loop);
        pulse.unrefOperation(operation);
    }

    void dropStream()
    {
        if (!m_stream)
            return;
        const Api &pulse = api();
        pulse.streamStateCallback(m_stream, nullptr, nullptr);
        pulse.writeCallback(m_stream, nullptr, nullptr);
        pulse.latencyCallback(m_stream, nullptr, nullptr);
        pulse.disconnectStream(m_stream);
        pulse.unrefStream(m_stream);
        m_stream = nullptr;
        m_paused = false;
    }
    void dropConnection()
    {
        dropStream();
        if (!m_context)
            return;
        const Api &pulse = api();
        pulse.contextStateCallback(m_context, nullptr, nullptr);
        pulse.disconnect(m_context);
        pulse.unrefContext(m_context);
        m_context = nullptr;
    }

    Loop *m_loop = nullptr;
    Context *m_context = nullptr;
    Stream *m_stream = nullptr;
    int m_frames = 0;  // the length the stream holds ahead
    bool m_paused = false;  // corked: resting, or not yet written since it was made
    pid_t m_loopThread = 0;  // under the loop's lock
};

// Feeds the stream into a port, normally the audio server's. Lives on the stream's thread.
//
// While sound plays, the port is topped up every few milliseconds to the length it should hold.
// About a second after the last sound has been heard, the port is paused (or closed) and no timer
// runs: the thread sleeps until a play wakes it. When the port is lost, it is opened again after a pause
// that grows to a few seconds, with no timer running in between. When the port has run dry
// (the thread was held up longer than the port holds), it holds more from then on, up to
// kLongestBufferMilliseconds; after a long while without running dry it comes back down.
class DeviceOutput : public QObject {
public:
    DeviceOutput(EffectsOutput &mixer, const EffectsOutput::MakePort &makePort, const EffectsOutput::DeviceTiming &timing)
        : m_mixer(mixer), m_port(makePort ? makePort() : EffectsOutput::serverPort()), m_timing(timing),
          m_retryAfter(timing.firstRetryMilliseconds)
    {
        askForRealTime(gettid());
        m_feed.setTimerType(Qt::PreciseTimer);
        m_feed.setInterval(m_timing.feedMilliseconds);
        connect(&m_feed, &QTimer::timeout, this, &DeviceOutput::feed);
        m_retry.setSingleShot(true);
        connect(&m_retry, &QTimer::timeout, this, &DeviceOutput::open);
        m_mixer.setWake([this] {
            if (m_resting.exchange(false)) {
                m_wokenAt.store(QDateTime::currentMSecsSinceEpoch());
                QMetaObject::invokeMethod(this, &DeviceOutput::open, Qt::QueuedConnection);
            }
        });
        open();
    }
    ~DeviceOutput() override
    {
        m_mixer.setWake({});
        if (m_port)
            m_port->close();
        m_mixer.setOutputOpen(false);
    }

private:
    static constexpr qint64 frames(int milliseconds) { return qint64(EffectsOutput::kRate) * milliseconds / 1000; }

    // Opens the port (after a rest, or to try again after it was lost) and plays.
    void open()
    {
        m_retry.stop();
        m_resting.store(false);
        if (!m_port)
            return;
        // Back down, one step at a time, when it has not run dry for a long while.
        if (m_target > frames(EffectsOutput::kBufferMilliseconds) && m_lastDry.isValid() &&
            m_lastDry.elapsed() >= m_timing.shrinkAfterMilliseconds) {
            m_target = std::max(frames(EffectsOutput::kBufferMilliseconds), m_target / 2);
            m_lastDry.restart();
            qCDebug(lcSound) << "output holds" << m_target * 1000 / EffectsOutput::kRate << "ms";
        }
        if (!m_port->open(int(m_target))) {
            lose();
            return;
        }
        if (m_lost)
            qCDebug(lcSound) << "output back";
        m_lost = false;
        m_retryAfter = m_timing.firstRetryMilliseconds;
        m_mixer.setOutputOpen(true);
        m_wrote = false;
        m_quietSince.invalidate();
        m_feed.start();
        feed();
        if (const qint64 woken = m_wokenAt.exchange(0))
            qCDebug(lcSound) << "output awake, the sound written" << QDateTime::currentMSecsSinceEpoch() - woken << "ms after it was played";
    }

    // The port is gone: what plays is dropped, and the port is looked for again later.
    void lose()
    {
        m_feed.stop();
        m_port->close();
        m_mixer.outputLost();
        m_wokenAt.store(0);  // the sound that woke it is dropped, not written late
        if (!m_lost)
            qCDebug(lcSound) << "output lost";
        m_lost = true;
        m_retry.start(m_retryAfter);
        m_retryAfter = std::min(m_retryAfter * 2, m_timing.longestRetryMilliseconds);
    }

    void feed()
    {
        // Nothing is held before the first write (and the audio server may take a while to
        // say so: not asked).
        qint64 held = m_wrote ? m_port->held() : 0;
        if (held < 0) {
            lose();
            return;
        }
        // Dry: nothing left, or held up for longer than what was left lasts.
        if (m_wrote && (held == 0 || frames(int(m_sinceFeed.elapsed())) > m_heldAtFeed + frames(5))) {
            m_lastDry.restart();
            if (m_target < frames(EffectsOutput::kLongestBufferMilliseconds)) {
                m_target = std::min(frames(EffectsOutput::kLongestBufferMilliseconds), m_target * 2);
                qCDebug(lcSound) << "output ran dry: it holds" << m_target * 1000 / EffectsOutput::kRate << "ms from now on";
                if (!m_port->open(int(m_target))) {
                    lose();
                    return;
                }
                held = 0;
                m_wrote = false;
            }
        }
        m_mixer.outputHolds(held);
        // Half at first: the audio server takes less than the whole length before it has started
        // playing, and a write it cannot take waits.
        if (const qint64 wanted = m_wrote ? m_target - held : m_target / 2; wanted > 0) {
            m_piece.resize(std::size_t(wanted));
            m_mixer.read(reinterpret_cast<char *>(m_piece.data()), wanted * 2);
            if (!m_port->write(m_piece.data(), wanted)) {
                lose();
                return;
            }
            held += wanted;
            m_wrote = true;
        }
        m_heldAtFeed = held;
        m_sinceFeed.start();

        if (!m_mixer.quiet()) {
            m_quietSince.invalidate();
        } else if (!m_quietSince.isValid()) {
            m_quietSince.start();
        } else if (m_quietSince.elapsed() >= m_timing.restAfterMilliseconds) {
            rest();
        }
    }

    // Pauses the port and stops every timer, until a play wakes the output.
    void rest()
    {
        m_feed.stop();
        m_port->close();
        qCDebug(lcSound) << "output resting";
        m_resting.store(true);
        // A play that came in between did not know it had to wake the output.
        if (!m_mixer.quiet() && m_resting.exchange(false))
            open();
    }

    EffectsOutput &m_mixer;
    std::unique_ptr<EffectsOutput::Port> m_port;
    const EffectsOutput::DeviceTiming m_timing;
    QTimer m_feed;
    QTimer m_retry;
    int m_retryAfter;
    std::atomic<bool> m_resting{false};
    std::atomic<qint64> m_wokenAt{0};  // when a play woke the output
    bool m_lost = false;
    qint64 m_target = frames(EffectsOutput::kBufferMilliseconds);
    bool m_wrote = false;  // since the port was opened
    qint64 m_heldAtFeed = 0;
    QElapsedTimer m_sinceFeed;
    QElapsedTimer m_quietSince;
    QElapsedTimer m_lastDry;
    std::vector<qint16> m_piece;
};

// The application's stream: the mixer, the thread it is pulled on, and what pulls it.
class Stream {
public:
    explicit Stream(QCoreApplication *app) : m_state(std::make_shared<State>())
    {
        m_thread = new QThread;  // no parent: see close()
        m_thread->setObjectName(QStringLiteral("Quillgrove sound"));
        m_worker = new QObject;
        m_worker->moveToThread(m_thread);
        m_thread->start(QThread::TimeCriticalPriority);
        // When the game closes, what plays fades out at once; the same when the application
        // object goes without running its loop.
        QObject::connect(app, &QCoreApplication::aboutToQuit, app, [this] { close(); }, Qt::DirectConnection);
        qAddPostRoutine(&Stream::closeApplicationStream);
        open(EffectsOutput::deviceOutput());
    }

    EffectsOutput &mixer() { return m_state->mixer; }

    void open(EffectsOutput::Output output)
    {
        if (m_state->closed.load())
            return;
        const std::shared_ptr<State> state = m_state;
        QMetaObject::invokeMethod(
            m_worker,
            [state, output = std::move(output)] {
                state->closeOutput();
                if (!output || state->closed.load())
                    return;
                state->opening.store(true);
                state->output = output(state->mixer);
                state->opening.store(false);
            },
            Qt::QueuedConnection);
    }

    // Fades out what plays, lets the output play the fade and enough silence behind it that it
    // stops on silence, and ends the thread. Bounded: a thread that is still waiting for an audio
    // server that does not answer is left to end with the process.
    void close()
    {
        if (m_state->closed.exchange(true))
            return;
        EffectsOutput &mixer = m_state->mixer;
        const bool sounding = !mixer.quiet();  // else the output may be resting: nothing to play out
        mixer.fadeOut();
        const qint64 flushed = EffectsOutput::kFadeFrames + EffectsOutput::kLookAheadFrames +
                               EffectsOutput::kRate * (EffectsOutput::kLongestBufferMilliseconds + 20) / 1000;
        QElapsedTimer waited;
        waited.start();
        while (sounding && mixer.outputOpen() && mixer.silentFramesSinceFade() < flushed && waited.elapsed() < 400)
            QThread::msleep(2);
        const std::shared_ptr<State> state = m_state;
        // The process ends without the libraries' own exit work: the audio server's client (ours,
        // and the one Qt's speech fallback plays through) can wait at exit for a server that does
        // not answer (up to half a minute), and abort on a late answer of one that does. By then
        // the application object is gone and nothing of the game is left to do.
        on_exit(&Stream::endWithoutUnloading, nullptr);
        if (state->opening.load()) {
            m_thread->quit();  // still waiting for the audio server: it ends with the process
            return;
        }
        QMetaObject::invokeMethod(
            m_worker,
            [state] {
                state->closeOutput();
                QThread::currentThread()->quit();
            },
            Qt::QueuedConnection);
        if (m_thread->wait(QDeadlineTimer(400))) {
            delete m_worker;
            delete m_thread;
        }
    }

    static Stream *application(bool create);

private:
    static void endWithoutUnloading(int status, void *)
    {
        std::fflush(nullptr);
        std::_Exit(status);
    }

    static void closeApplicationStream()
    {
        if (Stream *stream = application(false))
            stream->close();
    }

    // What the stream's thread may still touch after the stream has closed.
    struct State {
        EffectsOutput mixer;
        QObject *output = nullptr;  // on the stream's thread only
        std::atomic<bool> closed{false};
        std::atomic<bool> opening{false};  // while the output is being opened

        void closeOutput()
        {
            delete output;
            output = nullptr;
            mixer.setOutputOpen(false);
        }
    };

    std::shared_ptr<State> m_state;
    QThread *m_thread = nullptr;
    QObject *m_worker = nullptr;
};

std::mutex g_applicationLock;
std::atomic<Stream *> g_application{nullptr};

// Made once, at the first call with an application object, and kept for the run.
Stream *Stream::application(bool create)
{
    if (Stream *stream = g_application.load())
        return stream;
    if (!create)
        return nullptr;
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return nullptr;
    std::lock_guard<std::mutex> locked(g_applicationLock);
    if (!g_application.load())
        g_application.store(new Stream(app));
    return g_application.load();
}

} // namespace

EffectsOutput::EffectsOutput(QObject *parent) : QIODevice(parent)
{
    m_limiter.needed.reserve(kLookAheadFrames + 1);
    // Unbuffered: the stream is mixed when the output asks for it, never ahead of time.
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

EffectsOutput *EffectsOutput::instance()
{
    Stream *stream = Stream::application(true);
    if (!stream || !stream->mixer().outputOpen())
        return nullptr;
    return &stream->mixer();
}

EffectsOutput::Output EffectsOutput::deviceOutput() { return deviceOutput({}, DeviceTiming()); }

EffectsOutput::Output EffectsOutput::deviceOutput(MakePort port, DeviceTiming timing)
{
    return [port = std::move(port), timing](EffectsOutput &mixer) -> QObject * { return new DeviceOutput(mixer, port, timing); };
}

std::unique_ptr<EffectsOutput::Port> EffectsOutput::serverPort() { return std::make_unique<ServerPort>(); }

void EffectsOutput::openWith(Output output)
{
    if (Stream *stream = Stream::application(true))
        stream->open(std::move(output));
}

bool EffectsOutput::play(const Samples &samples, Kind kind, Heard heard)
{
    if (!samples || samples->empty())
        return false;
    Heard restarted;
    {
        std::lock_guard<std::mutex> locked(m_lock);
        // Asked under the lock: a voice added after the output was lost, or after the closing
        // fade, would wait for a read that never comes, and never be told over.
        if (m_refusing.load() || m_lost.load())
            return false;
        auto same = std::find_if(m_voices.begin(), m_voices.end(), [&](const Voice &v) { return v.samples == samples; });
        if (same != m_voices.end()) {
            restarted = std::move(same->heard);
            *same = Voice{samples, 0, -1, kind, std::move(heard)};
        } else {
            m_voices.push_back({samples, 0, -1, kind, std::move(heard)});
        }
        if (m_wake)
            m_wake();
    }
    if (restarted)
        restarted();
    return true;
}

void EffectsOutput::stop(const Samples &samples)
{
    std::lock_guard<std::mutex> locked(m_lock);
    for (Voice &voice : m_voices)
        if (voice.samples == samples && voice.fadeLeft < 0)
            voice.fadeLeft = kFadeFrames;
}

bool EffectsOutput::isPlaying(const Samples &samples) const
{
    std::lock_guard<std::mutex> locked(m_lock);
    return std::any_of(m_voices.begin(), m_voices.end(),
                       [&](const Voice &v) { return v.samples == samples && v.fadeLeft < 0; });
}

void EffectsOutput::fadeOut() { m_refusing.store(true); }

void EffectsOutput::setOutputOpen(bool open)
{
    m_lost.store(false);
    m_outputOpen.store(open);
    if (!open) {
        m_outputSaysHeld.store(false);
        dropAll();
    }
}

void EffectsOutput::outputLost()
{
    m_lost.store(true);
    m_outputOpen.store(false);
    m_outputSaysHeld.store(false);
    dropAll();
}

void EffectsOutput::outputHolds(qint64 frames)
{
    m_outputSaysHeld.store(true);
    std::vector<Heard> due;
    takeDue(m_read - std::max<qint64>(0, frames), due);
    for (Heard &heard : due)
        heard();
}

bool EffectsOutput::quiet() const
{
    std::lock_guard<std::mutex> locked(m_lock);
    return m_voices.empty() && m_pending.empty();
}

void EffectsOutput::setWake(std::function<void()> wake)
{
    std::lock_guard<std::mutex> locked(m_lock);
    m_wake = std::move(wake);
}

void EffectsOutput::takeDue(qint64 frame, std::vector<Heard> &due)
{
    std::lock_guard<std::mutex> locked(m_lock);
    const auto later = std::stable_partition(m_pending.begin(), m_pending.end(),
                                             [frame](const auto &p) { return frame >= 0 && p.first > frame; });
    for (auto p = later; p != m_pending.end(); ++p)
        due.push_back(std::move(p->second));
    m_pending.erase(later, m_pending.end());
}

void EffectsOutput::dropAll()
{
    std::vector<Heard> dropped;
    {
        std::lock_guard<std::mutex> locked(m_lock);
        for (Voice &voice : m_voices)
            if (voice.heard)
                dropped.push_back(std::move(voice.heard));
        m_voices.clear();
    }
    takeDue(-1, dropped);
    for (Heard &heard : dropped)
        heard();
}

qint64 EffectsOutput::bytesAvailable() const
{
    // Always as much as the stream asks for: silence when nothing plays.
    return std::numeric_limits<qint32>::max() + QIODevice::bytesAvailable();
}

void EffectsOutput::mixVoices(std::vector<double> &mix)
{
    m_effects.assign(mix.size(), 0.0);
    std::size_t speaking = 0;  // frames of this read that speech plays in
    std::lock_guard<std::mutex> locked(m_lock);
    for (Voice &voice : m_voices) {
        std::vector<double> &into = voice.kind == Kind::Speech ? mix : m_effects;
        const std::vector<qint16> &s = *voice.samples;
        std::size_t n = std::min(mix.size(), s.size() - voice.position);
        if (voice.fadeLeft < 0) {
            for (std::size_t i = 0; i < n; ++i)
                into[i] += s[voice.position + i];
        } else {
            n = std::min<std::size_t>(n, std::size_t(voice.fadeLeft));
            for (std::size_t i = 0; i < n; ++i)
                into[i] += s[voice.position + i] * double(voice.fadeLeft - int(i)) / kFadeFrames;
            voice.fadeLeft -= int(n);
        }
        voice.position += n;
        if (voice.kind == Kind::Speech)
            speaking = std::max(speaking, n);
        if ((voice.position >= s.size() || voice.fadeLeft == 0) && voice.heard)
            m_pending.emplace_back(m_read + qint64(n) + kDelayFrames, std::move(voice.heard));
    }
    const auto over = std::stable_partition(m_voices.begin(), m_voices.end(), [](const Voice &v) {
        return v.position < v.samples->size() && v.fadeLeft != 0;
    });
    m_voices.erase(over, m_voices.end());
    for (std::size_t i = 0; i < mix.size(); ++i) {
        m_duck = i < speaking ? std::max(kDucked, m_duck - kDuckStep) : std::min(1.0, m_duck + kDuckStep);
        mix[i] += m_effects[i] * m_duck;
    }
}

// A look-ahead limiter. Each sample needs a gain that brings it down to the ceiling (1 when it is
// below). The gain applied to a sample is the mean, over kLookAheadFrames frames, of the
// smallest gain needed within the frames before each of them; every one of those frames has
// the sample in its window, so the mean never exceeds what the sample needs, and the gain
// glides down over the frames ahead of a loud sum instead of jumping. After it, the gain comes
// back up slowly, so a loud passage is not turned down and up at every wave.
double EffectsOutput::limit(double sample)
{
    Limiter &l = m_limiter;
    constexpr double ceiling = kCeiling * 32768.0;
    const double magnitude = std::abs(sample);
    const double needed = magnitude > ceiling ? ceiling / magnitude : 1.0;
    while (!l.needed.empty() && l.needed.back().second >= needed)
        l.needed.pop_back();
    l.needed.emplace_back(l.frame, needed);
    if (l.needed.front().first + kLookAheadFrames <= l.frame)
        l.needed.erase(l.needed.begin());
    l.released = std::min(l.needed.front().second, 1.0 - (1.0 - l.released) * kReleaseFactor);

    const std::size_t slot = std::size_t(l.frame % kLookAheadFrames);
    const double old = l.gains[slot];
    l.gains[slot] = l.released;
    if (slot == 0)  // summed afresh now and then, so rounding never builds up
        l.gainSum = std::accumulate(l.gains.begin(), l.gains.end(), 0.0);
    else
        l.gainSum += l.released - old;
    l.delayed[slot] = sample;
    ++l.frame;
    return l.delayed[l.frame % kLookAheadFrames] * (l.gainSum / kLookAheadFrames);
}

qint64 EffectsOutput::readData(char *data, qint64 maxSize)
{
    const qint64 frames = maxSize / 2;
    // Kept from read to read: no allocation on the stream's thread once it has run a while.
    m_mix.assign(std::size_t(frames), 0.0);
    m_ended.clear();
    if (!m_refusing.load() || m_fadeDone < kFadeFrames)
        mixVoices(m_mix);
    for (qint64 i = 0; i < frames; ++i) {
        double out = limit(m_mix[std::size_t(i)]);
        if (m_refusing.load()) {
            // Closing: down to silence in a straight line, then silence for good.
            if (m_fadeDone < kFadeFrames) {
                out *= double(kFadeFrames - m_fadeDone) / kFadeFrames;
                if (++m_fadeDone == kFadeFrames) {
                    std::lock_guard<std::mutex> locked(m_lock);
                    for (Voice &voice : m_voices)
                        if (voice.heard)
                            m_pending.emplace_back(m_read + i + 1, std::move(voice.heard));
                    m_voices.clear();
                }
            } else {
                out = 0;
                m_silentSinceFade.fetch_add(1);
            }
        }
        qToLittleEndian(qint16(std::clamp<long>(std::lround(out), -32767, 32767)), data + 2 * i);
    }
    m_read += frames;
    // A reader that never says what it still holds hears what it reads at once.
    if (!m_outputSaysHeld.load())
        takeDue(m_read, m_ended);
    for (Heard &heard : m_ended)
        heard();
    m_ended.clear();
    return frames * 2;
}

qint64 EffectsOutput::writeData(const char *, qint64) { return -1; }

qint64 playingMilliseconds(const EffectsOutput::Samples &samples)
{
    if (!samples)
        return 0;
    return (qint64(samples->size()) * 1000 + EffectsOutput::kRate - 1) / EffectsOutput::kRate;
}

} // namespace assets
