/*
 * Defines the sound log category, which shows only warnings unless enabled, and a Sound's lazy
 * read and play. samples() reads the file at most once under a once_flag, and play() hands those
 * samples to the stream's mixer as an effect.
 */
#include "assets/Sound.h"

#include "assets/SoundLog.h"
#include "assets/SoundStream.h"
#include "assets/WaveFile.h"

#include <QCoreApplication>
#include <QThread>

namespace assets {

Q_LOGGING_CATEGORY(lcSound, "quillgrove.sound", QtWarningMsg)

std::unique_ptr<Sound> Sound::ofFile(QString name, QString filePath)
{
    // Called only to start opening the stream; its result is not used.
    SoundStream::mixer();
    return std::make_unique<Sound>(std::move(name), std::move(filePath));
}

Sound::Sound(QString name, QString filePath, SoundMixer::Samples samples)
    : m_name(std::move(name)), m_path(std::move(filePath)), m_samples(std::move(samples))
{
}

void Sound::load() const
{
    std::call_once(m_read, [this] {
        // Samples given at construction need no read; with no path, m_samples stays null and the
        // sound plays nothing.
        if (m_samples || m_path.isEmpty())
            return;
        m_samples = readWaveSamples(m_path);
        const QCoreApplication *app = QCoreApplication::instance();
        // Logs whether the read ran on the application's thread, where it holds up the game, or on
        // another thread.
        const char *where = app && QThread::currentThread() == app->thread() ? "on the game's thread" : "in the background";
        if (m_samples)
            qCDebug(lcSound) << "read" << m_name << where;
        else
            qCDebug(lcSound) << "read" << m_name << "(not a sound)" << where;
    });
}

const SoundMixer::Samples &Sound::samples() const
{
    load();
    return m_samples;
}

bool Sound::play(SoundMixer::Heard heard) const
{
    SoundMixer *output = SoundStream::mixer();
    if (!output)
        return false;
    const SoundMixer::Samples &played = samples();
    if (!played)
        return false;
    qCDebug(lcSound) << "play" << m_name;
    // The wrapper is built only while debug logging is on, so ordinary plays pass heard through
    // unchanged.
    if (lcSound().isDebugEnabled()) {
        // When the output has played its last sample (or dropped it), for whoever measures the
        // sound against the log.
        heard = [name = m_name, heard = std::move(heard)] {
            qCDebug(lcSound) << "heard" << name;
            if (heard)
                heard();
        };
    }
    // False when the mixer refuses the play (output lost, or the stream faded out), and heard is
    // then never called.
    return output->play(played, SoundMixer::Kind::Effect, std::move(heard));
}

} // namespace assets
