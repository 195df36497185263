#include "assets/WaveFile.h"

#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <optional>

namespace assets {

namespace {

// Sound files larger than this are not sounds of the game.
constexpr qint64 kMaxWaveFileBytes = 64 * 1024 * 1024;
// The sample rates, channels and length a sound of the game can have. A header outside them
// is not trusted: a rate of 1 Hz would ask for 44,100 samples for each one stored.
constexpr quint32 kMinRate = 4000;
constexpr quint32 kMaxRate = 192000;
constexpr int kMaxChannels = 8;
constexpr qint64 kMaxPlayedFrames = qint64(SoundMixer::kRate) * 3 * 60;  // three minutes
// A sound file has a handful of chunks; a file of thousands of empty ones is not walked to its end.
constexpr int kMaxChunks = 256;

constexpr quint16 kTagPcm = 1;
constexpr quint16 kTagFloat = 3;
constexpr quint16 kTagExtensible = 0xFFFE;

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

struct Format {
    bool floating = false;
    int channels = 0;
    quint32 rate = 0;
    int bits = 0;
    int frameBytes = 0;

    // Stored as the stream plays: used as it is.
    bool isTheStreams() const
    {
        return !floating && channels == 1 && bits == 16 && rate == quint32(SoundMixer::kRate);
    }
};

// The format chunk's body, or nothing when it is not a format the game plays.
std::optional<Format> readFormat(const QByteArray &body)
{
    if (body.size() < 16)
        return {};
    const char *f = body.constData();
    quint16 tag = qFromLittleEndian<quint16>(f);
    if (tag == kTagExtensible) {
        // The real format is the first two bytes of the sub-format.
        if (body.size() < 40)
            return {};
        tag = qFromLittleEndian<quint16>(f + 24);
    }
    Format format;
    format.floating = tag == kTagFloat;
    format.channels = qFromLittleEndian<quint16>(f + 2);
    format.rate = qFromLittleEndian<quint32>(f + 4);
    const int blockAlign = qFromLittleEndian<quint16>(f + 12);
    format.bits = qFromLittleEndian<quint16>(f + 14);
    const bool knownSamples = format.floating ? format.bits == 32
                                              : (format.bits == 8 || format.bits == 16 || format.bits == 24 ||
                                                 format.bits == 32);
    // The frame's size is reckoned only from channels and bits known to be small.
    if ((tag != kTagPcm && tag != kTagFloat) || !knownSamples || format.channels < 1 ||
        format.channels > kMaxChannels || format.rate < kMinRate || format.rate > kMaxRate)
        return {};
    format.frameBytes = format.channels * format.bits / 8;
    if (blockAlign != format.frameBytes)
        return {};
    return format;
}

// Samples of any format the game plays, made mono by averaging the channels and brought to the
// stream's rate.
SoundMixer::Samples converted(const QByteArray &data, const Format &format)
{
    const int sampleBytes = format.bits / 8;
    return toStreamRate(data.size() / format.frameBytes, int(format.rate), [&](qint64 k) {
        const char *frame = data.constData() + k * format.frameBytes;
        double sum = 0;
        for (int c = 0; c < format.channels; ++c)
            sum += sampleAt(frame + c * sampleBytes, format.bits, format.floating);
        return sum / format.channels;
    });
}

} // namespace

SoundMixer::Samples readWaveSamples(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxWaveFileBytes)
        return {};
    const QByteArray header = file.read(12);
    if (header.size() < 12 || !header.startsWith("RIFF") || header.mid(8, 4) != "WAVE")
        return {};
    std::optional<Format> format;
    qint64 at = 12;
    for (int chunks = 0; chunks < kMaxChunks; ++chunks) {
        if (!file.seek(at))
            return {};
        const QByteArray chunk = file.read(8);
        if (chunk.size() < 8)
            return {};
        const qint64 size = qFromLittleEndian<quint32>(chunk.constData() + 4);
        const qint64 body = at + 8;
        // What the file holds of the chunk: a chunk that claims more ends with the file.
        const qint64 held = std::max<qint64>(0, std::min(size, file.size() - body));
        if (chunk.startsWith("fmt ")) {
            // Only the common fields and the sub-format are read, however long the chunk says it is.
            format = readFormat(file.read(std::min<qint64>(held, 40)));
            if (!format)
                return {};
        } else if (chunk.startsWith("data") && format) {
            const qint64 frames = held / format->frameBytes;
            if (frames <= 0)
                return {};
            if (format->isTheStreams()) {
                if (frames > kMaxPlayedFrames)
                    return {};
                auto out = std::make_shared<std::vector<qint16>>(std::size_t(frames));
                const qint64 got = file.read(reinterpret_cast<char *>(out->data()), frames * 2);
                if (got < 2)
                    return {};
                out->resize(std::size_t(got / 2));
                if constexpr (Q_BYTE_ORDER != Q_LITTLE_ENDIAN)
                    for (qint16 &sample : *out)
                        sample = qFromLittleEndian(sample);
                return out;
            }
            if (double(frames) * SoundMixer::kRate / format->rate > double(kMaxPlayedFrames))
                return {};
            return converted(file.read(frames * format->frameBytes), *format);
        }
        at = body + size + (size & 1);
    }
    return {};
}

SoundMixer::Samples toStreamRate(qint64 frames, int rate, const std::function<double(qint64)> &frameAt)
{
    if (frames <= 0 || rate <= 0)
        return {};
    const qint64 outFrames = qint64(double(frames) * SoundMixer::kRate / rate);
    if (outFrames <= 0)
        return {};
    const auto frame = [&](qint64 k) { return frameAt(std::min(k, frames - 1)); };
    auto out = std::make_shared<std::vector<qint16>>(std::size_t(outFrames));
    for (qint64 i = 0; i < outFrames; ++i) {
        const double x = double(i) * rate / SoundMixer::kRate;
        const qint64 k = qint64(x);
        const double a = frame(k);
        const double v = x == double(k) ? a : a + (frame(k + 1) - a) * (x - double(k));
        // A sample that is not a number (a broken float file, or infinities mixed between two
        // frames) is silence; everything else is held at full scale.
        const double held = std::isnan(v) ? 0.0 : std::clamp(v, -1.0, 1.0);
        (*out)[std::size_t(i)] = qint16(std::lround(held * 32767.0));
    }
    return out;
}

} // namespace assets
