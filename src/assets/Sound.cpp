#include "assets/Sound.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

namespace assets {

Sound::Sound(QString name, QString filePath, qint64 milliseconds)
    : m_name(std::move(name)), m_path(std::move(filePath)), m_milliseconds(qMax<qint64>(0, milliseconds))
{
    if (!m_path.isEmpty() && QCoreApplication::instance())
        prepare(QMediaDevices::defaultAudioOutput());
}

Sound::~Sound()
{
    delete m_effect.data();
}

// Without an output device an effect never finishes "playing" and complains when its file
// is decoded, so none is made until there is one.
bool Sound::prepare(const QAudioDevice &output) const
{
    if (m_effect)
        return true;
    if (m_path.isEmpty() || output.isNull() || !QCoreApplication::instance())
        return false;
    m_effect = new QSoundEffect(output, QCoreApplication::instance());
    m_effect->setSource(QUrl::fromLocalFile(m_path));
    return true;
}

void Sound::play() const
{
    if (m_path.isEmpty())
        return;
    const QAudioDevice output = QMediaDevices::defaultAudioOutput();
    if (!prepare(output))
        return;
    // When the player switches outputs, the sound follows the current default one.
    if (m_effect->audioDevice() != output)
        m_effect->setAudioDevice(output);
    // A sound played again while it still plays starts again from its beginning.
    m_effect->stop();
    m_effect->play();
}

} // namespace assets
