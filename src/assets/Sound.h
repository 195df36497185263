#pragma once
// One named sound of the Resources folder, kept for the whole run.

#include <QPointer>
#include <QString>

class QAudioDevice;
class QSoundEffect;

namespace assets {

class Sound {
public:
    // Prepares the sound for playing: when the machine has an audio output, the file starts
    // decoding now, so its first play is not late. An empty path gives a sound that plays
    // nothing. milliseconds is how long the sound plays (from its file's header).
    Sound(QString name, QString filePath, qint64 milliseconds = 0);
    ~Sound();
    Sound(const Sound &) = delete;
    Sound &operator=(const Sound &) = delete;

    const QString &name() const { return m_name; }
    const QString &filePath() const { return m_path; }
    // How long one play lasts, trailing silence included; 0 when unknown.
    qint64 milliseconds() const { return m_milliseconds; }

    // Starts playback and returns at once; a sound still playing starts again from its
    // beginning. Plays nothing while the machine has no audio output.
    void play() const;

private:
    bool prepare(const QAudioDevice &output) const;

    QString m_name;
    QString m_path;
    qint64 m_milliseconds = 0;
    // Owned by the application object, so it never outlives the audio system; null until
    // there are a file, an application object and an audio output.
    mutable QPointer<QSoundEffect> m_effect;
};

} // namespace assets
