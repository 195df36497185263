#pragma once
// Small file helpers the tests share: whole files read and written, little-endian fields, and
// WAVE files built chunk by chunk.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QtEndian>

#include <vector>

namespace testfiles {

// The whole file, or nothing when it cannot be read.
inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes the whole file, making its folder first; false when that fails.
inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

inline QByteArray le16(quint16 v)
{
    QByteArray b(2, 0);
    qToLittleEndian(v, b.data());
    return b;
}

inline QByteArray le32(quint32 v)
{
    QByteArray b(4, 0);
    qToLittleEndian(v, b.data());
    return b;
}

// A RIFF chunk claiming `claimed` bytes of body, padded to an even length.
inline QByteArray chunk(const QByteArray &id, const QByteArray &body, quint32 claimed)
{
    QByteArray c = id + le32(claimed) + body;
    if (body.size() % 2)
        c += '\0';
    return c;
}

inline QByteArray chunk(const QByteArray &id, const QByteArray &body) { return chunk(id, body, quint32(body.size())); }

// A WAVE format chunk: tag 1 for whole-number samples, 3 for floating point; align is the bytes
// of a frame.
inline QByteArray formatChunk(quint16 tag, quint16 channels, quint32 rate, quint16 bits, quint16 align)
{
    return chunk("fmt ", le16(tag) + le16(channels) + le32(rate) + le32(rate * align) + le16(align) + le16(bits));
}

inline QByteArray formatChunk(quint16 tag, quint16 channels, quint32 rate, quint16 bits)
{
    return formatChunk(tag, channels, rate, bits, quint16(quint32(channels) * bits / 8));
}

// A WAVE file of these chunks.
inline QByteArray riff(const QByteArray &chunks) { return "RIFF" + le32(quint32(4 + chunks.size())) + "WAVE" + chunks; }

// A WAVE file of a format chunk and a data chunk.
inline QByteArray waveFile(quint16 tag, quint16 channels, quint32 rate, quint16 bits, const QByteArray &data)
{
    return riff(formatChunk(tag, channels, rate, bits) + chunk("data", data));
}

// 16-bit samples as a WAVE file stores them.
inline QByteArray pcm16(const std::vector<qint16> &values)
{
    QByteArray b;
    for (const qint16 v : values)
        b += le16(quint16(v));
    return b;
}

} // namespace testfiles
