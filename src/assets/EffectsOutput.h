#pragma once
// The one audio stream every sound of the game plays through: it runs from the first sound on and
// mixes whatever is playing, silence when nothing is. Qt 6.4's QSoundEffect opens a stream per
// play and stops it as soon as the samples have been handed over, dropping what the output still
// holds: the ends of the sounds, or on a slow output whole sounds, were never heard. A stream
// that keeps running cuts nothing.

#include <QAudioDevice>
#include <QIODevice>
#include <QPointer>

#include <memory>
#include <vector>

class QAudioSink;

namespace assets {

class EffectsOutput : public QIODevice {
public:
    // The samples of a sound as the stream plays them: mono, 16-bit, at kRate.
    using Samples = std::shared_ptr<const std::vector<qint16>>;
    static constexpr int kRate = 44100;

    // The stream of the application, made at the first call; nullptr without an application
    // object or without an audio output (nothing is played then).
    static EffectsOutput *instance();

    // A mixer that no stream reads yet (instance() gives it one).
    explicit EffectsOutput(QObject *parent = nullptr);

    // Starts samples; the same samples still playing start again from their beginning.
    void play(const Samples &samples);
    // Stops samples that are playing (a text cut off by the next); nothing when they are not.
    void stop(const Samples &samples);

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override;

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 size) override;

private:
    // (Re)opens the stream on the current default output; false when there is none.
    bool openOn(const QAudioDevice &device);

    struct Voice {
        Samples samples;
        std::size_t position = 0;
    };
    std::vector<Voice> m_voices;
    QAudioDevice m_device;
    QPointer<QAudioSink> m_sink;
};

// Reads a WAV file of PCM or floating-point samples as the stream plays them; empty when the
// file cannot be read.
EffectsOutput::Samples readWaveSamples(const QString &path);

} // namespace assets
