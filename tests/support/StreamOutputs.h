#pragma once
// Outputs for the application's sound stream that tests give it in place of the machine's audio
// output, so the stream can be heard (or known silent) with and without an audio device.

#include "assets/SoundStream.h"

#include <QDeadlineTimer>
#include <QObject>
#include <QSemaphore>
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

// The application's mixer once its output is open (waiting up to 20 s), or nullptr. The mixer
// lives for the run: the pointer stays good when the output goes again (mixer() is nullptr then).
inline assets::SoundMixer *openMixer()
{
    const QDeadlineTimer deadline(20000);
    for (;;) {
        assets::SoundMixer *mixer = assets::SoundStream::mixer();
        if (mixer && mixer->outputOpen())
            return mixer;
        if (deadline.hasExpired())
            return nullptr;
        QTest::qWait(5);
    }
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

} // namespace streamoutputs
