#include "assets/Sound.h"

#include <QSoundEffect>
#include <QUrl>

namespace assets {

Sound::Sound(QString name, QString filePath) : m_name(std::move(name)), m_path(std::move(filePath)) {}

Sound::~Sound() = default;

void Sound::play() const
{
    if (!m_effect) {
        m_effect = std::make_unique<QSoundEffect>();
        m_effect->setSource(QUrl::fromLocalFile(m_path));
    }
    // Without an audio device the effect may never finish loading; playing it is then harmless.
    m_effect->play();
}

} // namespace assets
