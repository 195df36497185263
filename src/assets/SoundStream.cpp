#include "assets/SoundStream.h"
#include "assets/AudioServerPort.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QThread>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>

namespace assets {

namespace {

// The device output: a port and the driver that answers it.
class DeviceOutput : public QObject {
public:
    DeviceOutput(SoundMixer &mixer, std::unique_ptr<OutputPort> port, const OutputDriver::Timing &timing)
        : m_mixer(mixer), m_port(std::move(port)), m_driver(std::make_unique<OutputDriver>(mixer, *m_port, timing))
    {
    }
    ~DeviceOutput() override
    {
        m_mixer.setWake({});  // no play reaches the port from now on
        m_mixer.setLatestStart(0, {});  // nor asks its clock
        m_port.reset();  // its loop ends: no event reaches the driver
        m_driver.reset();
    }

private:
    SoundMixer &m_mixer;
    std::unique_ptr<OutputPort> m_port;
    std::unique_ptr<OutputDriver> m_driver;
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
        open(SoundStream::deviceOutput());
    }

    SoundMixer &mixer() { return m_state->mixer; }
    bool closed() const { return m_state->closed.load(); }

    void open(SoundStream::Output output)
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
        SoundMixer &mixer = m_state->mixer;
        const bool sounding = !mixer.quiet();  // else the output may be resting: nothing to play out
        mixer.fadeOut();
        const qint64 flushed = SoundMixer::kFadeFrames + SoundMixer::kLookAheadFrames +
                               SoundMixer::kRate * (OutputDriver::kLongestBufferMilliseconds + 20) / 1000;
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
        SoundMixer mixer;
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

SoundMixer *SoundStream::mixer()
{
    Stream *stream = Stream::application(true);
    if (!stream || stream->closed())
        return nullptr;
    SoundMixer &mixer = stream->mixer();
    if (!mixer.outputOpen() && !mixer.wanted())
        return nullptr;
    return &mixer;
}

SoundStream::Output SoundStream::deviceOutput() { return deviceOutput({}, OutputDriver::Timing()); }

SoundStream::Output SoundStream::deviceOutput(MakePort port, OutputDriver::Timing timing)
{
    return [port = std::move(port), timing](SoundMixer &mixer) -> QObject * {
        return new DeviceOutput(mixer, port ? port() : audioServerPort(), timing);
    };
}

void SoundStream::openWith(Output output)
{
    if (Stream *stream = Stream::application(true))
        stream->open(std::move(output));
}

} // namespace assets
