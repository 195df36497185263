#include "assets/WaveFile.h"

#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <cmath>

namespace assets {

namespace {

// Sound files larger than this are not sounds of the game.
constexpr qint64 kMaxWaveFileBytes = 64 * 1024 * 1024;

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

EffectsOutput::Samples readWaveSamples(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxWaveFileBytes)
        return {};
    const QByteArray bytes = file.read(kMaxWaveFileBytes);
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
