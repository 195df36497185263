#include "assets/Sound.h"

#include <QLoggingCategory>

namespace assets {

namespace {
// Off unless asked for (QT_LOGGING_RULES="quillgrove.sound.debug=true"): every sound started, by
// name, to check the game's sound against a recording of its output.
Q_LOGGING_CATEGORY(lcSound, "quillgrove.sound", QtWarningMsg)
} // namespace

Sound::Sound(QString name, QString filePath, qint64 milliseconds)
    : m_name(std::move(name)), m_path(std::move(filePath)), m_milliseconds(qMax<qint64>(0, milliseconds))
{
    if (!m_path.isEmpty())
        prepare();
}

// Without an output device nothing is read: the sound would never be heard.
bool Sound::prepare() const
{
    if (m_read)
        return bool(m_samples);
    if (m_path.isEmpty() || !EffectsOutput::instance())
        return false;
    m_read = true;
    m_samples = readWaveSamples(m_path);
    return bool(m_samples);
}

void Sound::play() const
{
    EffectsOutput *output = EffectsOutput::instance();
    if (!output || !prepare())
        return;
    qCDebug(lcSound) << "play" << m_name;
    output->play(m_samples);
}

} // namespace assets
