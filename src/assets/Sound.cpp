#include "assets/Sound.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

namespace assets {

Sound::Sound(QString name, QString filePath) : m_name(std::move(name)), m_path(std::move(filePath))
{
    if (m_path.isEmpty() || !QCoreApplication::instance())
        return;
    m_effect = new QSoundEffect(QCoreApplication::instance());
    m_effect->setSource(QUrl::fromLocalFile(m_path));
}

Sound::~Sound()
{
    delete m_effect.data();
}

void Sound::play() const
{
    if (!m_effect)
        return;
    // Without an output device an effect never finishes "playing"; do not start it at all.
    // When the player switches outputs, the sound follows the current default one.
    const QAudioDevice output = QMediaDevices::defaultAudioOutput();
    if (output.isNull())
        return;
    if (m_effect->audioDevice() != output)
        m_effect->setAudioDevice(output);
    m_effect->play();
}

} // namespace assets
