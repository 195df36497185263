#pragma once
// One named sound of the Resources folder, kept for the whole run.

#include "assets/SoundMixer.h"

#include <QString>

#include <memory>
#include <mutex>

namespace assets {

class Sound {
public:
    // A sound of a file, read once when it is first needed (see the constructor). Reads nothing
    // now; starts opening the stream, so the first play is heard.
    static std::unique_ptr<Sound> ofFile(QString name, QString filePath);

    // A sound of these samples. Without samples, a sound of the file at filePath, read once,
    // later: by load(), or else by the first call that needs its samples (its first play). A
    // sound without samples or file, or whose file turns out not to be a sound, plays nothing.
    Sound(QString name, QString filePath, SoundMixer::Samples samples = {});
    Sound(const Sound &) = delete;
    Sound &operator=(const Sound &) = delete;

    const QString &name() const { return m_name; }
    const QString &filePath() const { return m_path; }
    // What the stream plays; nullptr for a sound that plays nothing.
    const SoundMixer::Samples &samples() const;

    // Reads the file of a sound made without samples unless it has been read. Any thread: while
    // one thread reads it, another that asks for the sound waits for that read (one file's), so
    // the file is read once.
    void load() const;

    // Starts playback through the game's one sound stream and returns at once; a sound still
    // playing starts again from its beginning. Plays nothing while the stream has no audio
    // output open. True when it started; heard is then told once when it is over (see
    // SoundMixer::play). A sound not read yet is read first, whole.
    bool play(SoundMixer::Heard heard = {}) const;

private:
    QString m_name;
    QString m_path;
    // Set once, by the read of a sound of a file: whoever reads it first, under m_read.
    mutable SoundMixer::Samples m_samples;
    mutable std::once_flag m_read;
};

} // namespace assets
