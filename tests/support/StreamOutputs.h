#pragma once
// Outputs for the application's sound stream that tests give it in place of the machine's audio
// output, so the stream can be heard (or known silent) with and without an audio device.

#include "assets/EffectsOutput.h"

#include <QObject>
#include <QSemaphore>
#include <QTest>

#include <memory>

namespace streamoutputs {

// Gives the application's stream this output and returns once the stream's thread has made it.
inline bool openOutput(assets::EffectsOutput::Output output)
{
    auto made = std::make_shared<QSemaphore>();
    assets::EffectsOutput::openWith([made, output = std::move(output)](assets::EffectsOutput &mixer) {
        QObject *made_ = output ? output(mixer) : nullptr;
        made->release();
        return made_;
    });
    return made->tryAcquire(1, 30000);
}

// Holds the stream open and reads nothing: the test reads it itself.
inline QObject *heldOpen(assets::EffectsOutput &mixer)
{
    struct Held : QObject {
        assets::EffectsOutput &mixer;
        explicit Held(assets::EffectsOutput &m) : mixer(m) { mixer.setOutputOpen(true); }
        ~Held() override { mixer.setOutputOpen(false); }
    };
    return new Held(mixer);
}

// No output at all, as on a machine without an audio device.
inline QObject *noOutput(assets::EffectsOutput &) { return nullptr; }

} // namespace streamoutputs
