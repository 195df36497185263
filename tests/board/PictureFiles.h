#pragma once
// Pictures the size of today's phone photos, written in a moment and a few hundred kilobytes
// long: a sequential colour JPEG of one flat colour. Only the first block of each component
// carries its colour; every block after it repeats the same few bits, so the file is written a
// row of blocks at a time without ever holding the picture.

#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QSize>
#include <QString>
#include <algorithm>
#include <cmath>
#include <utility>

namespace testpictures {

inline QByteArray jpegSegment(quint8 marker, const QByteArray &body)
{
    const int length = int(body.size()) + 2;
    QByteArray out;
    out.append(char(0xFF)).append(char(marker)).append(char(length >> 8)).append(char(length & 0xFF));
    return out + body;
}

// Entropy-coded bits, most significant first, 0xFF bytes stuffed.
class JpegBits {
public:
    void put(quint32 value, int bits)
    {
        for (int i = bits - 1; i >= 0; --i) {
            m_byte = quint8((m_byte << 1) | ((value >> i) & 1));
            if (++m_count == 8) {
                m_out.append(char(m_byte));
                if (m_byte == 0xFF)
                    m_out.append(char(0));
                m_byte = 0;
                m_count = 0;
            }
        }
    }
    QByteArray take() { return std::exchange(m_out, {}); }
    QByteArray finish()  // the last byte padded with ones
    {
        while (m_count != 0)
            put(1, 1);
        return take();
    }

private:
    QByteArray m_out;
    quint8 m_byte = 0;
    int m_count = 0;
};

// Writes a baseline JPEG of size × colour, colour in 4:2:0 (as phone cameras write). Every
// quantiser is 1, so a block's DC coefficient is eight times its level; the DC table codes the
// categories 0 ("0") and 1..11 (five bits each), the AC table only the end of block ("0").
inline bool writeFlatJpeg(const QString &path, QSize size, QRgb colour)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const double r = qRed(colour), g = qGreen(colour), b = qBlue(colour);
    const int levels[3] = {int(std::lround(0.299 * r + 0.587 * g + 0.114 * b)),
                           int(std::lround(128 - 0.168736 * r - 0.331264 * g + 0.5 * b)),
                           int(std::lround(128 + 0.5 * r - 0.418688 * g - 0.081312 * b))};
    QByteArray head("\xFF\xD8", 2);
    head += jpegSegment(0xDB, QByteArray(1, 0) + QByteArray(64, 1));
    QByteArray frame(1, 8);
    frame.append(char(size.height() >> 8)).append(char(size.height()));
    frame.append(char(size.width() >> 8)).append(char(size.width())).append(char(3));
    frame.append(QByteArray("\x01\x22\x00\x02\x11\x00\x03\x11\x00", 9));
    head += jpegSegment(0xC0, frame);
    QByteArray dcCounts(16, 0);
    dcCounts[0] = 1;
    dcCounts[4] = 11;
    head += jpegSegment(0xC4, QByteArray(1, 0x00) + dcCounts + QByteArray("\x00\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B", 12));
    QByteArray acCounts(16, 0);
    acCounts[0] = 1;
    head += jpegSegment(0xC4, QByteArray(1, 0x10) + acCounts + QByteArray(1, 0x00));
    head += jpegSegment(0xDA, QByteArray("\x03\x01\x00\x02\x00\x03\x00\x00\x3F\x00", 10));
    file.write(head);

    JpegBits bits;
    const auto block = [&bits](int level) {  // a flat block whose DC differs by level - 128
        const int difference = (level - 128) * 8;
        const int magnitude = std::abs(difference);
        int category = 0;
        while ((1 << category) <= magnitude)
            ++category;
        if (category == 0) {
            bits.put(0, 1);
        } else {
            bits.put(quint32(16 + category - 1), 5);
            bits.put(quint32(difference > 0 ? difference : difference + (1 << category) - 1), category);
        }
        bits.put(0, 1);  // end of block
    };
    const qint64 across = (size.width() + 15) / 16;
    const qint64 down = (size.height() + 15) / 16;
    for (qint64 row = 0; row < down; ++row) {
        for (qint64 mcu = 0; mcu < across; ++mcu) {
            const bool first = row == 0 && mcu == 0;
            for (int y = 0; y < 4; ++y)
                block(first && y == 0 ? levels[0] : 128);
            block(first ? levels[1] : 128);
            block(first ? levels[2] : 128);
        }
        if (file.write(bits.take()) < 0)
            return false;
    }
    file.write(bits.finish() + QByteArray("\xFF\xD9", 2));
    return file.error() == QFileDevice::NoError;
}

} // namespace testpictures
