#pragma once
// Pictures the size of today's phone photos, written in a moment and a few hundred kilobytes
// long: colour JPEGs of flat bands of colour. Only the first block of a band carries its colour;
// every block after it repeats the same few bits, so the file is written a row of blocks at a
// time without ever holding the picture.

#include <QByteArray>
#include <QList>
#include <QColor>
#include <QFile>
#include <QSize>
#include <QString>
#include <algorithm>
#include <array>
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

enum class JpegScans {
    Sequential,       // one scan of every colour, as cameras write
    Progressive,      // the colours' averages first, then the detail of each colour in its own scan
    OneScanPerColour  // sequential, but each colour in a scan of its own
};

// What a test JPEG is like. Its colour comes in bands across the picture: each starts at a row
// (a multiple of 16, the first at 0) and goes down to the next.
struct JpegPlan {
    QSize size;
    QList<std::pair<int, QRgb>> bands;
    bool subsampled = true;  // colour at half the size both ways (4:2:0), or at full size (4:4:4)
    JpegScans scans = JpegScans::Sequential;
    int orientation = 0;     // the Exif orientation tag, 0 for none
    qint64 cutAfter = -1;    // bytes: the file ends there, its picture unfinished (-1: whole)
    int detailScans = 1;     // progressive: each colour's detail scan written this many times,
                             // a file that takes long to decode with all its coefficients held
};

// Writes a JPEG of the plan. Every quantiser is 1, so a block's DC coefficient is eight times its
// level; the DC table codes the categories 0 ("0") and 1..11 (five bits each), the AC table only
// one symbol: the end of block (sequential), or a run of 32,767 ends of band (progressive).
inline bool writeJpeg(const QString &path, const JpegPlan &plan)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    qint64 written = 0;
    const auto put = [&](const QByteArray &bytes) {
        const QByteArray part = plan.cutAfter < 0 ? bytes : bytes.left(std::max<qint64>(0, plan.cutAfter - written));
        written += part.size();
        return file.write(part) == part.size();
    };
    const auto levelsOf = [](QRgb colour) {
        const double r = qRed(colour), g = qGreen(colour), b = qBlue(colour);
        return std::array<int, 3>{int(std::lround(0.299 * r + 0.587 * g + 0.114 * b)),
                                  int(std::lround(128 - 0.168736 * r - 0.331264 * g + 0.5 * b)),
                                  int(std::lround(128 + 0.5 * r - 0.418688 * g - 0.081312 * b))};
    };
    const bool progressive = plan.scans == JpegScans::Progressive;
    const int lumaSampling = plan.subsampled ? 2 : 1;
    QByteArray head("\xFF\xD8", 2);
    if (plan.orientation != 0) {
        QByteArray exif("Exif\0\0II*\0\x08\0\0\0\x01\0\x12\x01\x03\0\x01\0\0\0", 24);
        exif.append(char(plan.orientation)).append(QByteArray(7, 0));
        head += jpegSegment(0xE1, exif);
    }
    head += jpegSegment(0xDB, QByteArray(1, 0) + QByteArray(64, 1));
    QByteArray frame(1, 8);
    frame.append(char(plan.size.height() >> 8)).append(char(plan.size.height()));
    frame.append(char(plan.size.width() >> 8)).append(char(plan.size.width())).append(char(3));
    frame.append(char(1)).append(char(lumaSampling * 0x11)).append(char(0));
    frame.append(QByteArray("\x02\x11\x00\x03\x11\x00", 6));
    head += jpegSegment(progressive ? 0xC2 : 0xC0, frame);
    QByteArray dcCounts(16, 0);
    dcCounts[0] = 1;
    dcCounts[4] = 11;
    head += jpegSegment(0xC4, QByteArray(1, 0x00) + dcCounts + QByteArray("\x00\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B", 12));
    QByteArray acCounts(16, 0);
    acCounts[0] = 1;
    head += jpegSegment(0xC4, QByteArray(1, 0x10) + acCounts + QByteArray(1, progressive ? char(0xE0) : char(0x00)));
    if (!put(head))
        return false;

    JpegBits bits;
    int predicted[3] = {0, 0, 0};
    // A flat block of the band at pixel row y; in sequential scans followed by its end of block.
    const auto block = [&](int component, qint64 y, bool withEnd) {
        QRgb colour = plan.bands.first().second;
        for (const auto &band : plan.bands)
            if (band.first <= y)
                colour = band.second;
        const int dc = (levelsOf(colour)[std::size_t(component)] - 128) * 8;
        const int difference = dc - predicted[component];
        predicted[component] = dc;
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
        if (withEnd)
            bits.put(0, 1);
    };
    const auto scanHeader = [](QList<int> components, int first, int last) {
        QByteArray body(1, char(components.size()));
        for (int c : components)
            body.append(char(c + 1)).append(char(0));
        body.append(char(first)).append(char(last)).append(char(0));
        return jpegSegment(0xDA, body);
    };
    const qint64 mcuSide = 8 * lumaSampling;
    const qint64 across = (plan.size.width() + mcuSide - 1) / mcuSide;
    const qint64 down = (plan.size.height() + mcuSide - 1) / mcuSide;
    if (plan.scans != JpegScans::OneScanPerColour) {
        if (!put(scanHeader({0, 1, 2}, 0, progressive ? 0 : 63)))
            return false;
        for (qint64 row = 0; row < down; ++row) {
            for (qint64 mcu = 0; mcu < across; ++mcu) {
                for (int y = 0; y < lumaSampling; ++y)
                    for (int x = 0; x < lumaSampling; ++x)
                        block(0, row * mcuSide + y * 8, !progressive);
                block(1, row * mcuSide, !progressive);
                block(2, row * mcuSide, !progressive);
            }
            if (!put(bits.take()))
                return false;
        }
        if (!put(bits.finish()))
            return false;
    }
    for (int component = 0; component < 3 && plan.scans != JpegScans::Sequential; ++component) {
        // A colour alone: its own blocks in rows, as many as its part of the picture needs.
        const qint64 scale = component == 0 ? 1 : lumaSampling;
        const qint64 wide = (plan.size.width() + 8 * scale - 1) / (8 * scale);
        const qint64 high = (plan.size.height() + 8 * scale - 1) / (8 * scale);
        if (progressive) {
            for (qint64 run = 0; run < (wide * high + 32766) / 32767; ++run)
                bits.put((0 << 14) | 0x3FFF, 15);  // the run's code ("0"), then its length less 16,384
            const QByteArray scan = scanHeader({component}, 1, 63) + bits.finish();
            for (int pass = 0; pass < plan.detailScans; ++pass)
                if (!put(scan))
                    return false;
            continue;
        }
        if (!put(scanHeader({component}, 0, 63)))
            return false;
        for (qint64 row = 0; row < high; ++row) {
            for (qint64 x = 0; x < wide; ++x)
                block(component, row * 8 * scale, true);
            if (!put(bits.take()))
                return false;
        }
        if (!put(bits.finish()))
            return false;
    }
    return put(QByteArray("\xFF\xD9", 2)) && file.error() == QFileDevice::NoError;
}

// A sequential JPEG of size × colour, colour in 4:2:0 (as phone cameras write).
inline bool writeFlatJpeg(const QString &path, QSize size, QRgb colour)
{
    return writeJpeg(path, {size, {{0, colour}}});
}

} // namespace testpictures
