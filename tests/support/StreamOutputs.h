#pragma once
// Outputs for the application's sound stream that tests give it in place of the machine's audio
// output, so the stream can be heard (or known silent) with and without an audio device.

#include "assets/SoundStream.h"

#include <QElapsedTimer>
#include <QObject>
#include <QSemaphore>
#include <QStringList>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <vector>

namespace streamoutputs {

using Wave = std::vector<qint16>;

// Frames of the stream in so many milliseconds.
constexpr int frames(int milliseconds) { return assets::SoundMixer::kRate * milliseconds / 1000; }

// A tone of `frames` frames at a peak of `level` (1 = full scale), as the stream plays it.
inline assets::SoundMixer::Samples tone(double hertz, double level, int frames)
{
    auto wave = std::make_shared<std::vector<qint16>>(std::size_t(frames));
    for (int i = 0; i < frames; ++i)
        (*wave)[std::size_t(i)] = qint16(std::lround(level * 32767 * std::sin(2 * M_PI * hertz * i / assets::SoundMixer::kRate)));
    return wave;
}

// Where the sound starts in what was heard; -1 when it is not there whole.
inline qsizetype find(const std::vector<qint16> &heard, const std::vector<qint16> &sound)
{
    const auto at = std::search(heard.begin(), heard.end(), sound.begin(), sound.end());
    return at == heard.end() ? -1 : at - heard.begin();
}

// Gives the application's stream this output and returns once the stream's thread has made it.
inline bool openOutput(assets::SoundStream::Output output)
{
    auto made = std::make_shared<QSemaphore>();
    assets::SoundStream::openWith([made, output = std::move(output)](assets::SoundMixer &mixer) {
        QObject *made_ = output ? output(mixer) : nullptr;
        made->release();
        return made_;
    });
    return made->tryAcquire(1, 30000);
}

// Holds the stream open and reads nothing: the test reads it itself.
inline QObject *heldOpen(assets::SoundMixer &mixer)
{
    struct Held : QObject {
        assets::SoundMixer &mixer;
        explicit Held(assets::SoundMixer &m) : mixer(m) { mixer.setOutputOpen(true); }
        ~Held() override { mixer.setOutputOpen(false); }
    };
    return new Held(mixer);
}

// No output at all, as on a machine without an audio device.
inline QObject *noOutput(assets::SoundMixer &) { return nullptr; }

// A stand-in for the audio device under the device output: it plays what is written in real
// time, keeps all of it, and can be lost, refuse to open, run dry, or stall on demand. The test
// holds the Device; the stream's thread uses it through Port.
struct Device {
    // The calls of the port, to stall.
    enum Call { Open = 1, Close = 2, Held = 4, Write = 8 };

    std::mutex lock;
    std::vector<qint16> written;  // everything written, in order
    qint64 played = 0;  // how much of written has been heard
    bool open = false;
    bool down = false;  // lost, and refuses to open
    bool dryOnce = false;  // runs dry at the next look
    int stalling = 0;  // calls (Call) that never answer within their deadline, as a hung server
    int blocked = 0;  // calls that do not return at all until the test clears them
    bool inBlockedCall = false;  // the stream's thread is held in a blocked call now
    int closes = 0;  // closes and pauses
    std::vector<qint64> writes;  // the frames of each write
    std::vector<int> opens;  // the length asked for at each open that succeeded
    int attempts = 0;  // opens tried while down
    int timedOut = 0;  // calls that ran past their deadline
    qint64 calls = 0;  // every call of the device output
    QStringList folders;  // where it comes back (OutputPort::comesBackIn())
    QElapsedTimer clock;
    qint64 clockFrames = 0;  // of the clock, already counted into played

    // Plays what the time since the last look allows. Under lock.
    void advance()
    {
        if (!clock.isValid())
            clock.start();
        const qint64 now = clock.nsecsElapsed() * 44100 / 1000000000;
        if (open)
            played = std::min<qint64>(qint64(written.size()), played + now - clockFrames);
        clockFrames = now;
    }
    qint64 playedNow()
    {
        std::lock_guard<std::mutex> locked(lock);
        advance();
        return played;
    }
    std::vector<qint16> copy()
    {
        std::lock_guard<std::mutex> locked(lock);
        return written;
    }

    class Port : public assets::OutputPort {
    public:
        explicit Port(std::shared_ptr<Device> device) : m_device(std::move(device)) {}
        bool open(int frames, QDeadlineTimer deadline) override
        {
            if (stalled(Open, deadline))
                return false;
            std::lock_guard<std::mutex> locked(m_device->lock);
            m_device->advance();
            ++m_device->calls;
            if (m_device->down) {
                ++m_device->attempts;
                return false;
            }
            m_device->open = true;
            m_device->opens.push_back(frames);
            return true;
        }
        void close(QDeadlineTimer deadline) override
        {
            stalled(Close, deadline);
            std::lock_guard<std::mutex> locked(m_device->lock);
            ++m_device->calls;
            ++m_device->closes;
            drop();
        }
        qint64 held(QDeadlineTimer deadline) override
        {
            if (stalled(Held, deadline))
                return -1;
            std::lock_guard<std::mutex> locked(m_device->lock);
            ++m_device->calls;
            m_device->advance();
            if (m_device->down || !m_device->open)
                return -1;
            if (m_device->dryOnce) {
                m_device->dryOnce = false;
                m_device->played = qint64(m_device->written.size());
            }
            return qint64(m_device->written.size()) - m_device->played;
        }
        bool write(const qint16 *frames, qint64 count, QDeadlineTimer deadline) override
        {
            if (stalled(Write, deadline))
                return false;
            std::lock_guard<std::mutex> locked(m_device->lock);
            ++m_device->calls;
            m_device->advance();
            if (m_device->down || !m_device->open)
                return false;
            m_device->written.insert(m_device->written.end(), frames, frames + count);
            m_device->writes.push_back(count);
            return true;
        }

        QStringList comesBackIn() const override
        {
            std::lock_guard<std::mutex> locked(m_device->lock);
            return m_device->folders;
        }

    private:
        // Closed: what it held is dropped. Under lock.
        void drop()
        {
            m_device->advance();
            m_device->open = false;
            m_device->played = qint64(m_device->written.size());
        }
        // Holds the call while the test blocks it (the stream's thread held up, the call then
        // answered), or till its deadline while it stalls; true when it ran past its deadline:
        // the device is then let go, as a port does.
        bool stalled(Call call, const QDeadlineTimer &deadline)
        {
            for (;;) {
                {
                    std::lock_guard<std::mutex> locked(m_device->lock);
                    const bool blocked = m_device->blocked & call;
                    m_device->inBlockedCall = blocked;
                    const bool stalling = m_device->stalling & call;
                    if (!blocked && !stalling)
                        return false;
                    if (!blocked && deadline.hasExpired()) {
                        ++m_device->timedOut;
                        drop();
                        return true;
                    }
                }
                QThread::msleep(1);
            }
        }

        std::shared_ptr<Device> m_device;
    };
};

// Runs f on the device under its lock.
template <typename F>
auto onDevice(const std::shared_ptr<Device> &device, F f)
{
    std::lock_guard<std::mutex> locked(device->lock);
    return f(*device);
}

// The device output on a stand-in device.
inline assets::SoundStream::Output deviceOn(const std::shared_ptr<Device> &device,
                                              assets::PortFeeder::Timing timing = {})
{
    return assets::SoundStream::deviceOutput([device] { return std::make_unique<Device::Port>(device); }, timing);
}

} // namespace streamoutputs
