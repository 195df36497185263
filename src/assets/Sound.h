#pragma once
// One named sound of the Resources folder, kept for the whole run.

#include "assets/EffectsOutput.h"

#include <QString>

namespace assets {

class Sound {
public:
    // Prepares the sound for playing: when the machine has an audio output, the file is read
    // now, so its first play is not late. An empty path gives a sound that plays nothing.
    // milliseconds is how long the sound plays (from its file's header).
    Sound(QString name, QString filePath, qint64 milliseconds = 0);
    Sound(const Sound &) = delete;
    Sound &operator=(const Sound &) = delete;

    const QString &name() const { return m_name; }
    const QString &filePath() const { return m_path; }
    // How long one play lasts, trailing silence included; 0 when unknown.
    qint64 milliseconds() const { return m_milliseconds; }

    // Starts playback through the game's one sound stream and returns at once; a sound still
    // playing starts again from its beginning. Plays nothing while the machine has no audio
    // output.
    void play() const;

private:
    bool prepare() const;

    QString m_name;
    QString m_path;
    qint64 m_milliseconds = 0;
    // Read at the first chance with an audio output; empty until then.
    mutable EffectsOutput::Samples m_samples;
    mutable bool m_read = false;
};

} // namespace assets
