#include "assets/EffectsOutput.h"

#include <QAudioFormat>
#include <QAudioSink>
#include <QCoreApplication>
#include <QFile>
#include <QMediaDevices>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <limits>

namespace assets {

namespace {

// How much the stream holds ahead of what is heard: short, so sounds follow the game closely.
constexpr int kBufferMilliseconds = 60;

QAudioFormat streamFormat()
{
    QAudioFormat format;
    format.setSampleRate(EffectsOutput::kRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    return format;
}

// One sample of a frame, -1..1, by the file's sample format.
double sampleAt(const char *p, int bits, bool floating)
{
    if (floating)
        return double(qFromLittleEndian<float>(p));
    switch (bits) {
    case 8: return (quint8(*p) - 128) / 128.0;
    case 16: return qFromLittleEndian<qint16>(p) / 32768.0;
    case 24: {
        const qint32 v = qint32(quint32(quint8(p[0])) << 8 | quint32(quint8(p[1])) << 16 | quint32(quint8(p[2])) << 24);
        return (v >> 8) / 8388608.0;
    }
    default: return qFromLittleEndian<qint32>(p) / 2147483648.0;
    }
}

} // namespace

EffectsOutput::EffectsOutput(QObject *parent) : QIODevice(parent)
{
    // Unbuffered: the stream is mixed when the output asks for it, never ahead of time.
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

EffectsOutput *EffectsOutput::instance()
{
    static QPointer<EffectsOutput> output;
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return nullptr;
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull())
        return nullptr;
    if (!output)
        output = new EffectsOutput(app);  // lives as long as the application object
    // When the player switches outputs, the sounds follow the current default one; a stream
    // the output has stopped (a device gone) is opened again.
    if (output->m_device != device || !output->m_sink || output->m_sink->state() == QAudio::StoppedState)
        output->openOn(device);
    return output;
}

bool EffectsOutput::openOn(const QAudioDevice &device)
{
    delete m_sink.data();
    m_device = device;
    m_sink = new QAudioSink(device, streamFormat(), this);
    m_sink->setBufferSize(kRate * 2 * kBufferMilliseconds / 1000);
    m_sink->start(this);
    return true;
}

void EffectsOutput::play(const Samples &samples)
{
    if (!samples || samples->empty())
        return;
    for (Voice &voice : m_voices)
        if (voice.samples == samples) {
            voice.position = 0;
            return;
        }
    m_voices.push_back({samples, 0});
}

void EffectsOutput::stop(const Samples &samples)
{
    m_voices.erase(std::remove_if(m_voices.begin(), m_voices.end(),
                                  [&](const Voice &v) { return v.samples == samples; }),
                   m_voices.end());
}

qint64 EffectsOutput::bytesAvailable() const
{
    // Always as much as the stream asks for: silence when nothing plays.
    return std::numeric_limits<qint32>::max() + QIODevice::bytesAvailable();
}

qint64 EffectsOutput::readData(char *data, qint64 maxSize)
{
    const qint64 frames = maxSize / 2;
    std::vector<qint32> mix(std::size_t(frames), 0);
    for (Voice &voice : m_voices) {
        const std::vector<qint16> &s = *voice.samples;
        const std::size_t n = std::min<std::size_t>(std::size_t(frames), s.size() - voice.position);
        for (std::size_t i = 0; i < n; ++i)
            mix[i] += s[voice.position + i];
        voice.position += n;
    }
    m_voices.erase(std::remove_if(m_voices.begin(), m_voices.end(),
                                  [](const Voice &v) { return v.position >= v.samples->size(); }),
                   m_voices.end());
    for (qint64 i = 0; i < frames; ++i)
        qToLittleEndian(qint16(std::clamp<qint32>(mix[std::size_t(i)], -32768, 32767)), data + 2 * i);
    return frames * 2;
}

qint64 EffectsOutput::writeData(const char *, qint64) { return -1; }

EffectsOutput::Samples readWaveSamples(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE")
        return {};
    int channels = 0, bits = 0, rate = 0;
    bool floating = false;
    qsizetype at = 12;
    while (at + 8 <= bytes.size()) {
        const QByteArray id = bytes.mid(at, 4);
        const qsizetype size = qFromLittleEndian<quint32>(bytes.constData() + at + 4);
        const qsizetype body = at + 8;
        if (id == "fmt " && size >= 16 && body + 16 <= bytes.size()) {
            const char *f = bytes.constData() + body;
            const quint16 tag = qFromLittleEndian<quint16>(f);
            channels = qFromLittleEndian<quint16>(f + 2);
            rate = int(qFromLittleEndian<quint32>(f + 4));
            bits = qFromLittleEndian<quint16>(f + 14);
            floating = tag == 3;
            if ((tag != 1 && tag != 3 && tag != 0xFFFE) || channels < 1 || rate < 1 ||
                (bits != 8 && bits != 16 && bits != 24 && bits != 32) || (floating && bits != 32))
                return {};
        } else if (id == "data" && channels > 0) {
            const int frameBytes = channels * bits / 8;
            const qsizetype end = std::min(bytes.size(), body + size);
            const qsizetype frames = (end - body) / frameBytes;
            if (frames <= 0)
                return {};
            // Mono, by averaging the channels; then at the stream's rate.
            std::vector<double> mono(static_cast<std::size_t>(frames));
            for (qsizetype k = 0; k < frames; ++k) {
                double sum = 0;
                for (int c = 0; c < channels; ++c)
                    sum += sampleAt(bytes.constData() + body + k * frameBytes + c * bits / 8, bits, floating);
                mono[std::size_t(k)] = sum / channels;
            }
            const std::size_t outFrames = std::size_t(double(frames) * EffectsOutput::kRate / rate);
            auto out = std::make_shared<std::vector<qint16>>(outFrames);
            for (std::size_t i = 0; i < outFrames; ++i) {
                const double x = double(i) * rate / EffectsOutput::kRate;
                const std::size_t k = std::size_t(x);
                const double a = mono[std::min(k, mono.size() - 1)];
                const double b = mono[std::min(k + 1, mono.size() - 1)];
                const double v = a + (b - a) * (x - double(k));
                (*out)[i] = qint16(std::lround(std::clamp(v, -1.0, 1.0) * 32767.0));
            }
            return out;
        }
        at = body + size + (size & 1);
    }
    return {};
}

} // namespace assets
