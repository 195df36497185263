#pragma once
// One named sound of the Resources folder, kept for the whole run.

#include "assets/EffectsOutput.h"

#include <QString>

#include <memory>

namespace assets {

class Sound {
public:
    // Reads the sound file once, its samples and with them its length; nullptr when the file is
    // not a sound the stream can play. Starts opening the stream, so the first play is heard.
    static std::unique_ptr<Sound> read(QString name, const QString &filePath);

    // A sound of these samples; milliseconds is how long they play.
    Sound(QString name, QString filePath, EffectsOutput::Samples samples);
    // A sound that plays nothing and lasts milliseconds.
    Sound(QString name, QString filePath, qint64 milliseconds = 0);
    Sound(const Sound &) = delete;
    Sound &operator=(const Sound &) = delete;

    const QString &name() const { return m_name; }
    const QString &filePath() const { return m_path; }
    // How long one play lasts, trailing silence included; 0 when unknown.
    qint64 milliseconds() const { return m_milliseconds; }
    // What the stream plays; nullptr for a sound that plays nothing.
    const EffectsOutput::Samples &samples() const { return m_samples; }

    // Starts playback through the game's one sound stream and returns at once; a sound still
    // playing starts again from its beginning. Plays nothing while the stream has no audio
    // output open. True when it started; heard is then told once when it is over (see
    // EffectsOutput::play).
    bool play(EffectsOutput::Heard heard = {}) const;

private:
    QString m_name;
    QString m_path;
    qint64 m_milliseconds = 0;
    EffectsOutput::Samples m_samples;
};

} // namespace assets
