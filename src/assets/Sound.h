#pragma once
// One named sound of the Resources folder, kept for the whole run.

#include "assets/EffectsOutput.h"

#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

namespace assets {

class Sound {
public:
    // A sound of a file that is read once, later: by load(), or else by the first call that
    // needs its samples (its first play). Reads nothing now; starts opening the stream, so the
    // first play is heard. A file that turns out not to be a sound plays nothing. readingAtPlay, when given, is told when a play finds the file
    // not read yet, just before that play reads it (on the playing thread).
    static std::unique_ptr<Sound> ofFile(QString name, QString filePath, std::function<void()> readingAtPlay = {});

    // A sound of these samples; without samples, a sound that plays nothing.
    Sound(QString name, QString filePath, EffectsOutput::Samples samples = {});
    // A sound that plays nothing. How long a sound plays comes from its samples: the length given
    // here is not kept.
    Sound(QString name, QString filePath, qint64 milliseconds);
    Sound(const Sound &) = delete;
    Sound &operator=(const Sound &) = delete;

    const QString &name() const { return m_name; }
    const QString &filePath() const { return m_path; }
    // What the stream plays; nullptr for a sound that plays nothing.
    const EffectsOutput::Samples &samples() const;

    // Reads the file of a sound of ofFile() unless it has been read. Any thread: while one
    // thread reads it, another that asks for the sound waits for that read (one file's), so
    // the file is read once.
    void load() const;

    // Starts playback through the game's one sound stream and returns at once; a sound still
    // playing starts again from its beginning. Plays nothing while the stream has no audio
    // output open. True when it started; heard is then told once when it is over (see
    // EffectsOutput::play). A sound not read yet is read first, whole.
    bool play(EffectsOutput::Heard heard = {}) const;

private:
    struct Later {};
    Sound(Later, QString name, QString filePath, std::function<void()> readingAtPlay);

    QString m_name;
    QString m_path;
    // Set once, by the read of a sound of a file: whoever reads it first, under m_read.
    mutable EffectsOutput::Samples m_samples;
    const bool m_readLater = false;
    const std::function<void()> m_readingAtPlay;
    mutable std::once_flag m_read;
    mutable std::atomic<bool> m_wasRead{false};
};

} // namespace assets
