#pragma once
// One named sound of the Resources folder, kept for the whole run.

#include <QString>
#include <memory>

class QSoundEffect;

namespace assets {

class Sound {
public:
    Sound(QString name, QString filePath);
    ~Sound();
    Sound(const Sound &) = delete;
    Sound &operator=(const Sound &) = delete;

    const QString &name() const { return m_name; }
    const QString &filePath() const { return m_path; }

    // Starts playback and returns at once; a sound still playing starts again.
    void play() const;

private:
    QString m_name;
    QString m_path;
    mutable std::unique_ptr<QSoundEffect> m_effect;
};

} // namespace assets
