#include "assets/Sound.h"

#include "assets/WaveFile.h"

#include <QLoggingCategory>

namespace assets {

namespace {
// Off unless asked for (QT_LOGGING_RULES="quillgrove.sound.debug=true"): every sound started, by
// name, to check the game's sound against a recording of its output.
Q_LOGGING_CATEGORY(lcSound, "quillgrove.sound", QtWarningMsg)
} // namespace

std::unique_ptr<Sound> Sound::read(QString name, const QString &filePath)
{
    EffectsOutput::instance();
    EffectsOutput::Samples samples = readWaveSamples(filePath);
    if (!samples)
        return nullptr;
    return std::make_unique<Sound>(std::move(name), filePath, std::move(samples));
}

Sound::Sound(QString name, QString filePath, EffectsOutput::Samples samples)
    : m_name(std::move(name)), m_path(std::move(filePath)), m_milliseconds(playingMilliseconds(samples)),
      m_samples(std::move(samples))
{
}

Sound::Sound(QString name, QString filePath, qint64 milliseconds)
    : m_name(std::move(name)), m_path(std::move(filePath)), m_milliseconds(qMax<qint64>(0, milliseconds))
{
}

bool Sound::play(EffectsOutput::Heard heard) const
{
    EffectsOutput *output = EffectsOutput::instance();
    if (!output || !m_samples)
        return false;
    qCDebug(lcSound) << "play" << m_name;
    return output->play(m_samples, EffectsOutput::Kind::Effect, std::move(heard));
}

} // namespace assets
