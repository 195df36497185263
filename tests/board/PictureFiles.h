#pragma once
// Pictures the size of today's phone photos, written in a moment and a few hundred kilobytes
// long: colour JPEGs of flat bands of colour, and PNGs of one colour at 16 bits a channel. In a
// JPEG only the first block of a band carries its colour; every block after it repeats the same
// few bits, so the file is written a row of blocks at a time without ever holding the picture.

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
#include <vector>

#include <QRgba64>
#include <zlib.h>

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

// The body of an Exif block (an APP1 marker) whose first directory holds the orientation tag, or
// no tag for 0; its numbers little-endian ("II") or big-endian ("MM").
inline QByteArray exifBlock(int orientation, bool bigEndian = false)
{
    const auto number = [bigEndian](quint32 value, int bytes) {
        QByteArray out(bytes, 0);
        for (int i = 0; i < bytes; ++i)
            out[bigEndian ? bytes - 1 - i : i] = char(value >> (8 * i));
        return out;
    };
    QByteArray body("Exif\0\0", 6);
    body += bigEndian ? "MM" : "II";
    body += number(42, 2) + number(8, 4);
    if (orientation == 0)
        return body + number(0, 2) + number(0, 4);
    body += number(1, 2) + number(0x0112, 2) + number(3, 2) + number(1, 4);  // a SHORT, one of it
    return body + number(quint32(orientation), 2) + number(0, 2) + number(0, 4);
}

// Where a JPEG's extra Exif block stands: among the markers before the picture's data, or after
// the first scan's data (in a sequential file, after the whole picture).
enum class ExifAt { BeforePicture, AfterFirstScan };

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
    QList<std::pair<ExifAt, QByteArray>> exifBlocks = {};  // after the orientation's, in this order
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
    if (plan.orientation != 0)
        head += jpegSegment(0xE1, exifBlock(plan.orientation));
    QByteArray afterFirstScan;
    for (const auto &[at, body] : plan.exifBlocks)
        (at == ExifAt::BeforePicture ? head : afterFirstScan) += jpegSegment(0xE1, body);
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
    if (!put(afterFirstScan))
        return false;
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

// A sequential four-colour JPEG of size × one colour, its inks stored as Adobe's programs write
// them: inverted (255 for no ink), with Adobe's marker saying that they are stored as they are.
inline bool writeFourColourJpeg(const QString &path, QSize size, std::array<quint8, 4> stored)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QByteArray out("\xFF\xD8", 2);
    out += jpegSegment(0xEE, QByteArray("Adobe\0\x64\0\0\0\0\0", 12));  // version 100, transform 0
    out += jpegSegment(0xDB, QByteArray(1, 0) + QByteArray(64, 1));
    QByteArray frame(1, 8);
    frame.append(char(size.height() >> 8)).append(char(size.height()));
    frame.append(char(size.width() >> 8)).append(char(size.width())).append(char(4));
    for (int c = 1; c <= 4; ++c)
        frame.append(char(c)).append(char(0x11)).append(char(0));
    out += jpegSegment(0xC0, frame);
    QByteArray dcCounts(16, 0);
    dcCounts[0] = 1;
    dcCounts[4] = 11;
    out += jpegSegment(0xC4, QByteArray(1, 0x00) + dcCounts + QByteArray("\x00\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B", 12));
    QByteArray acCounts(16, 0);
    acCounts[0] = 1;
    out += jpegSegment(0xC4, QByteArray(1, 0x10) + acCounts + QByteArray(1, 0));
    QByteArray scan(1, 4);
    for (int c = 1; c <= 4; ++c)
        scan.append(char(c)).append(char(0));
    out += jpegSegment(0xDA, scan.append(char(0)).append(char(63)).append(char(0)));
    JpegBits bits;
    const qint64 blocks = qint64((size.width() + 7) / 8) * ((size.height() + 7) / 8);
    for (qint64 mcu = 0; mcu < blocks; ++mcu)
        for (int c = 0; c < 4; ++c) {
            // The first block of each ink carries its level (its DC is eight times it, less 128);
            // every later one the difference 0. Then the end of block.
            const int difference = mcu == 0 ? (int(stored[std::size_t(c)]) - 128) * 8 : 0;
            int category = 0;
            while ((1 << category) <= std::abs(difference))
                ++category;
            if (category == 0) {
                bits.put(0, 1);
            } else {
                bits.put(quint32(16 + category - 1), 5);
                bits.put(quint32(difference > 0 ? difference : difference + (1 << category) - 1), category);
            }
            bits.put(0, 1);
        }
    out += bits.finish() + QByteArray("\xFF\xD9", 2);
    return file.write(out) == out.size();
}

// A PNG chunk: the length of its body, its type, its body and the check of type and body.
inline QByteArray pngChunk(const char *type, const QByteArray &body)
{
    const auto bigEndian32 = [](quint32 value) {
        QByteArray out(4, 0);
        for (int i = 0; i < 4; ++i)
            out[i] = char(value >> (24 - 8 * i));
        return out;
    };
    const QByteArray typed = QByteArray(type, 4) + body;
    const uLong crc = crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef *>(typed.constData()), uInt(typed.size()));
    return bigEndian32(quint32(body.size())) + typed + bigEndian32(quint32(crc));
}

// The start of a PNG of size with bits a channel (red, green and blue; with alpha when asked): its
// mark and its header, all a reader knows of the picture before its data.
inline QByteArray pngStart(QSize size, int bits, bool alpha)
{
    QByteArray header(13, 0);
    for (int i = 0; i < 4; ++i) {
        header[i] = char(quint32(size.width()) >> (24 - 8 * i));
        header[4 + i] = char(quint32(size.height()) >> (24 - 8 * i));
    }
    header[8] = char(bits);
    header[9] = char(alpha ? 6 : 2);
    return QByteArray("\x89PNG\r\n\x1A\n", 8) + pngChunk("IHDR", header);
}

// A PNG of size × colour with 16 bits a channel (as raw converters save photos), red, green and
// blue, with alpha when asked, written and compressed a row at a time: its first row gives the
// colour once and repeats it (PNG's "Sub" filter), every other row repeats the row above ("Up"),
// so the file holds little more than runs of zeros, a few hundred kilobytes at 40 million pixels.
inline bool writeFlatPng16(const QString &path, QSize size, QRgba64 colour, bool alpha = false)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const auto chunk = [&](const char *type, const QByteArray &body) {
        const QByteArray out = pngChunk(type, body);
        return file.write(out) == out.size();
    };
    const QByteArray start = pngStart(size, 16, alpha);
    if (file.write(start) != start.size())
        return false;

    const int channels = alpha ? 4 : 3;
    const quint16 levels[4] = {colour.red(), colour.green(), colour.blue(), colour.alpha()};
    std::vector<Bytef> first(std::size_t(size.width()) * channels * 2 + 1, 0);
    first[0] = 1;  // Sub: each byte the difference from the byte a pixel to its left
    for (int c = 0; c < channels; ++c) {
        first[std::size_t(1 + 2 * c)] = Bytef(levels[c] >> 8);
        first[std::size_t(2 + 2 * c)] = Bytef(levels[c] & 0xFF);
    }
    std::vector<Bytef> others(first.size(), 0);
    others[0] = 2;  // Up: each byte the difference from the byte above
    z_stream stream {};
    if (deflateInit2(&stream, 9, Z_DEFLATED, 15, 9, Z_RLE) != Z_OK)
        return false;
    std::vector<Bytef> out(256 * 1024);
    bool written = true;
    for (int row = 0; row <= size.height() && written; ++row) {
        const bool last = row == size.height();
        std::vector<Bytef> &data = row == 0 ? first : others;
        stream.next_in = last ? nullptr : data.data();
        stream.avail_in = last ? 0 : uInt(data.size());
        int status = Z_OK;
        do {
            stream.next_out = out.data();
            stream.avail_out = uInt(out.size());
            status = deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
            const qsizetype produced = qsizetype(out.size() - stream.avail_out);
            if (status == Z_STREAM_ERROR ||
                (produced > 0 && !chunk("IDAT", QByteArray(reinterpret_cast<const char *>(out.data()), produced))))
                written = false;
        } while (written && (last ? status != Z_STREAM_END : stream.avail_out == 0));
    }
    deflateEnd(&stream);
    return written && chunk("IEND", {}) && file.error() == QFileDevice::NoError;
}

} // namespace testpictures
