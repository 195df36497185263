#include "assets/EffectsOutput.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QMediaDevices>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <numeric>

namespace assets {

namespace {

// How fast the mix comes back up after a loud sum: by 1/e every 50 ms.
const double kReleaseFactor = std::exp(-1.0 / (0.05 * EffectsOutput::kRate));

QAudioFormat streamFormat()
{
    QAudioFormat format;
    format.setSampleRate(EffectsOutput::kRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    return format;
}

// Feeds the stream into the default audio output, and follows the default output when the
// player switches outputs or a device comes or goes. Lives on the stream's thread: asking the
// audio server for its outputs waits as long as the server takes to answer.
//
// The output is topped up every few milliseconds to the full length it holds. Qt's own pulling
// hands over one 20 ms piece per 20 ms tick, only once a whole piece is free, so the output ran
// down to a few milliseconds and ran dry at the first late tick.
class DeviceOutput : public QObject {
public:
    explicit DeviceOutput(EffectsOutput &mixer) : m_mixer(mixer)
    {
        auto *devices = new QMediaDevices(this);
        connect(devices, &QMediaDevices::audioOutputsChanged, this, &DeviceOutput::follow);
        m_feed.setTimerType(Qt::PreciseTimer);
        m_feed.setInterval(kFeedMilliseconds);
        connect(&m_feed, &QTimer::timeout, this, &DeviceOutput::feed);
        follow();
    }
    ~DeviceOutput() override { close(); }

private:
    static constexpr int kFeedMilliseconds = 4;

    static bool running(QAudio::State state) { return state == QAudio::ActiveState || state == QAudio::IdleState; }

    void follow()
    {
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (m_sink && device == m_device && m_sink->state() != QAudio::StoppedState)
            return;
        close();
        m_device = device;
        if (device.isNull())
            return;
        m_sink = new QAudioSink(device, streamFormat(), this);
        m_sink->setBufferSize(EffectsOutput::kRate * 2 * EffectsOutput::kBufferMilliseconds / 1000);
        connect(m_sink, &QAudioSink::stateChanged, this, [this](QAudio::State state) {
            m_mixer.setOutputOpen(running(state) && m_input);
        });
        m_input = m_sink->start();
        m_mixer.setOutputOpen(running(m_sink->state()) && m_input);
        if (m_input) {
            feed();
            m_feed.start();
        }
    }

    void feed()
    {
        if (!m_sink || !m_input)
            return;
        const qint64 free = m_sink->bytesFree() & ~qint64(1);
        if (free <= 0)
            return;
        m_piece.resize(free);
        m_mixer.read(m_piece.data(), free);
        m_input->write(m_piece.constData(), free);
    }

    void close()
    {
        m_feed.stop();
        m_mixer.setOutputOpen(false);
        m_input = nullptr;
        if (!m_sink)
            return;
        m_sink->disconnect(this);
        m_sink->stop();
        delete m_sink.data();
    }

    EffectsOutput &m_mixer;
    QAudioDevice m_device;
    QPointer<QAudioSink> m_sink;
    QIODevice *m_input = nullptr;  // the sink's, while it runs
    QTimer m_feed;
    QByteArray m_piece;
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
        mixer.fadeOut();
        const qint64 flushed = EffectsOutput::kFadeFrames + EffectsOutput::kLookAheadFrames +
                               EffectsOutput::kRate * (EffectsOutput::kBufferMilliseconds + 20) / 1000;
        QElapsedTimer waited;
        waited.start();
        while (mixer.outputOpen() && mixer.silentFramesSinceFade() < flushed && waited.elapsed() < 400)
            QThread::msleep(2);
        const std::shared_ptr<State> state = m_state;
        // The process ends before the multimedia library unloads: unloading, it waits for an
        // audio server that does not answer (up to half a minute), and it can abort on a late
        // answer of one that does. By then the application object is gone and nothing of the
        // game is left to do.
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

EffectsOutput::Output EffectsOutput::deviceOutput()
{
    return [](EffectsOutput &mixer) -> QObject * { return new DeviceOutput(mixer); };
}

void EffectsOutput::openWith(Output output)
{
    if (Stream *stream = Stream::application(true))
        stream->open(std::move(output));
}

bool EffectsOutput::play(const Samples &samples, Kind kind, Heard heard)
{
    if (!samples || samples->empty() || m_refusing.load())
        return false;
    Heard restarted;
    {
        std::lock_guard<std::mutex> locked(m_lock);
        auto same = std::find_if(m_voices.begin(), m_voices.end(), [&](const Voice &v) { return v.samples == samples; });
        if (same != m_voices.end()) {
            restarted = std::move(same->heard);
            *same = Voice{samples, 0, -1, kind, std::move(heard)};
        } else {
            m_voices.push_back({samples, 0, -1, kind, std::move(heard)});
        }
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

qint64 EffectsOutput::bytesAvailable() const
{
    // Always as much as the stream asks for: silence when nothing plays.
    return std::numeric_limits<qint32>::max() + QIODevice::bytesAvailable();
}

void EffectsOutput::mixVoices(std::vector<double> &mix, std::vector<Heard> &ended)
{
    std::lock_guard<std::mutex> locked(m_lock);
    for (Voice &voice : m_voices) {
        const std::vector<qint16> &s = *voice.samples;
        const std::size_t n = std::min(mix.size(), s.size() - voice.position);
        if (voice.fadeLeft < 0) {
            for (std::size_t i = 0; i < n; ++i)
                mix[i] += s[voice.position + i];
        } else {
            const std::size_t faded = std::min<std::size_t>(n, std::size_t(voice.fadeLeft));
            for (std::size_t i = 0; i < faded; ++i)
                mix[i] += s[voice.position + i] * double(voice.fadeLeft - int(i)) / kFadeFrames;
            voice.fadeLeft -= int(faded);
        }
        voice.position += n;
    }
    const auto over = std::stable_partition(m_voices.begin(), m_voices.end(), [](const Voice &v) {
        return v.position < v.samples->size() && v.fadeLeft != 0;
    });
    for (auto v = over; v != m_voices.end(); ++v)
        if (v->heard)
            ended.push_back(std::move(v->heard));
    m_voices.erase(over, m_voices.end());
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
        mixVoices(m_mix, m_ended);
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
                            m_ended.push_back(std::move(voice.heard));
                    m_voices.clear();
                }
            } else {
                out = 0;
                m_silentSinceFade.fetch_add(1);
            }
        }
        qToLittleEndian(qint16(std::clamp<long>(std::lround(out), -32767, 32767)), data + 2 * i);
    }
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
