#pragma once
// Outputs for the application's sound stream that tests give it in place of the machine's audio
// output, so the stream can be heard (or known silent) with and without an audio device.

#include "assets/SoundStream.h"

#include <QElapsedTimer>
#include <QObject>
#include <QSemaphore>
#include <QTest>

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

namespace streamoutputs {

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
// time, keeps all of it, and can be lost, refuse to open, or run dry on demand. The test holds
// the Device; the stream's thread uses it through Port.
struct Device {
    std::mutex lock;
    std::vector<qint16> written;  // everything written, in order
    qint64 played = 0;  // how much of written has been heard
    bool open = false;
    bool down = false;  // lost, and refuses to open
    bool dryOnce = false;  // runs dry at the next look
    std::vector<int> opens;  // the length asked for at each open that succeeded
    int attempts = 0;  // opens tried while down
    qint64 calls = 0;  // every call of the device output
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
        bool open(int frames) override
        {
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
        void close() override
        {
            std::lock_guard<std::mutex> locked(m_device->lock);
            ++m_device->calls;
            m_device->advance();
            m_device->open = false;
            m_device->played = qint64(m_device->written.size());  // what it held is dropped
        }
        qint64 held() override
        {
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
        bool write(const qint16 *frames, qint64 count) override
        {
            std::lock_guard<std::mutex> locked(m_device->lock);
            ++m_device->calls;
            m_device->advance();
            if (m_device->down || !m_device->open)
                return false;
            m_device->written.insert(m_device->written.end(), frames, frames + count);
            return true;
        }

    private:
        std::shared_ptr<Device> m_device;
    };
};

// The device output on a stand-in device.
inline assets::SoundStream::Output deviceOn(const std::shared_ptr<Device> &device,
                                              assets::PortFeeder::Timing timing = {})
{
    return assets::SoundStream::deviceOutput([device] { return std::make_unique<Device::Port>(device); }, timing);
}

} // namespace streamoutputs
