// JPEG pictures read through the JPEG library's scanline interface, in one pass and reduced: the
// library decodes at the smallest of its eighths that is not smaller than the size the picture is
// kept at, and each row it gives is at once averaged into the kept picture. A sequential file of
// any size takes memory for a row; a progressive one (or one whose first scan leaves out a colour)
// also needs the library's coefficients for the whole picture, which the memory given bounds.

#include "board/PictureDecoding.h"

#include <QTransform>
#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <unistd.h>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>

namespace board::decoding {

namespace {

// Reduces a picture given a row at a time, top to bottom, to a size no larger in either
// direction: each pixel of the result is the average of the area of the picture it covers, the
// pixels cut by its edges counted for the part of them it covers. Widths in units of 1/to.width()
// of a picture pixel: picture pixel i spans [i·to, (i+1)·to), result pixel j [j·from, (j+1)·from),
// so every overlap is a whole number and each result pixel's weights add up to from exactly.
class AreaReduction {
public:
    AreaReduction(QSize from, QSize to) : m_from(from), m_to(to)
    {
        m_spans.reserve(std::size_t(from.width()));
        const qint64 unit = to.width();
        for (qint64 i = 0; i < from.width(); ++i) {
            const qint64 start = i * unit;
            const qint64 first = start / from.width();
            const qint64 boundary = (first + 1) * from.width();
            m_spans.push_back({int(first), quint32(std::min(unit, boundary - start))});
        }
        m_rowSums.assign(std::size_t(to.width()) * 3, 0);
        m_sums.assign(std::size_t(to.width()) * 3, 0);
        m_image = QImage(to, QImage::Format_RGB32);
        if (!m_image.isNull())
            m_image.fill(Qt::black);
    }

    // What it allocates for a reduction from a row of the given width to a picture of size to.
    static qint64 memoryFor(qint64 fromWidth, QSize to)
    {
        return fromWidth * qint64(sizeof(Span)) + qint64(to.width()) * 3 * qint64(sizeof(quint32) + sizeof(quint64)) +
               qint64(to.width()) * to.height() * 4;
    }

    bool isNull() const { return m_image.isNull(); }

    // The next row: from.width() pixels of three bytes (red, green, blue) or one (grey).
    void addRow(const uchar *row, int channels)
    {
        std::fill(m_rowSums.begin(), m_rowSums.end(), 0);
        const quint32 unit = quint32(m_to.width());
        for (int i = 0; i < m_from.width(); ++i, row += channels) {
            const Span span = m_spans[std::size_t(i)];
            quint32 *into = &m_rowSums[std::size_t(span.first) * 3];
            for (int c = 0; c < 3; ++c)
                into[c] += span.weight * row[channels == 3 ? c : 0];
            if (span.weight != unit)
                for (int c = 0; c < 3; ++c)
                    into[3 + c] += (unit - span.weight) * row[channels == 3 ? c : 0];
        }
        // The same split down the picture: row r spans [r·to, (r+1)·to) in its units.
        const qint64 rowUnit = m_to.height();
        const qint64 start = qint64(m_row) * rowUnit;
        const qint64 boundary = (qint64(m_resultRow) + 1) * m_from.height();
        const qint64 here = std::min(rowUnit, boundary - start);
        accumulate(quint64(here));
        ++m_row;
        if (start + rowUnit >= boundary) {  // the result row is whole
            emitRow();
            accumulate(quint64(start + rowUnit - boundary));
        }
    }

    // The reduced picture, once every row has been added; null before.
    QImage take() { return m_row == m_from.height() && m_resultRow == m_to.height() ? m_image : QImage(); }

private:
    struct Span {
        int first;        // the result pixel the picture pixel starts in
        quint32 weight;   // its overlap with that one; the rest falls in the next
    };

    void accumulate(quint64 weight)
    {
        if (weight == 0)
            return;
        for (std::size_t k = 0; k < m_sums.size(); ++k)
            m_sums[k] += weight * m_rowSums[k];
    }

    void emitRow()
    {
        if (m_resultRow >= m_to.height())
            return;
        const quint64 whole = quint64(m_from.width()) * quint64(m_from.height());
        auto *out = reinterpret_cast<QRgb *>(m_image.scanLine(m_resultRow));
        for (int j = 0; j < m_to.width(); ++j) {
            const quint64 *sum = &m_sums[std::size_t(j) * 3];
            out[j] = qRgb(int((sum[0] + whole / 2) / whole), int((sum[1] + whole / 2) / whole),
                          int((sum[2] + whole / 2) / whole));
        }
        std::fill(m_sums.begin(), m_sums.end(), 0);
        ++m_resultRow;
    }

    const QSize m_from;
    const QSize m_to;
    std::vector<Span> m_spans;
    std::vector<quint32> m_rowSums;  // the row being added, reduced across, three per result pixel
    std::vector<quint64> m_sums;     // the result row being gathered
    QImage m_image;
    int m_row = 0;
    int m_resultRow = 0;
};

constexpr std::size_t kReadSize = 64 * 1024;

// The orientation of an Exif block (the body of an APP1 marker): its first directory's
// orientation tag, 1 to 8, or 0 when it has none. Nothing when the block is no Exif block or is
// malformed: no TIFF header of either byte order with its 42, or a first directory that does not
// lie wholly inside the block.
std::optional<int> exifOrientation(const uchar *data, std::size_t size)
{
    if (size < 14 || std::memcmp(data, "Exif\0\0", 6) != 0)
        return std::nullopt;
    const uchar *tiff = data + 6;
    const std::size_t length = size - 6;
    const bool little = tiff[0] == 'I' && tiff[1] == 'I';
    if (!little && !(tiff[0] == 'M' && tiff[1] == 'M'))
        return std::nullopt;
    const auto u16 = [&](std::size_t at) -> quint32 {
        return little ? quint32(tiff[at] | tiff[at + 1] << 8) : quint32(tiff[at] << 8 | tiff[at + 1]);
    };
    const auto u32 = [&](std::size_t at) -> quint32 { return little ? u16(at) | u16(at + 2) << 16 : u16(at) << 16 | u16(at + 2); };
    if (u16(2) != 42)
        return std::nullopt;
    const std::size_t directory = u32(4);
    if (directory < 8 || directory > length - 2)
        return std::nullopt;
    const std::size_t entries = u16(directory);
    if (entries * 12 > length - directory - 2)
        return std::nullopt;
    for (std::size_t e = 0; e < entries; ++e) {
        const std::size_t at = directory + 2 + e * 12;
        if (u16(at) == 0x0112 && u16(at + 2) == 3 && u32(at + 4) == 1) {
            const quint32 value = u16(at + 8);
            return value >= 1 && value <= 8 ? int(value) : 0;
        }
    }
    return 0;
}

// Turns a picture as stored into the picture as taken, for an Exif orientation.
QImage oriented(QImage image, int orientation)
{
    // 2 mirrored, 3 turned half round, 4 flipped, 5 to 8 also turned a quarter
    static constexpr std::array<bool, 9> mirror{false, false, true, true, false, false, false, true, true};
    static constexpr std::array<bool, 9> flip{false, false, false, true, true, true, false, false, true};
    if (orientation < 2 || orientation > 8)
        return image;
    if (mirror[std::size_t(orientation)] || flip[std::size_t(orientation)])
        image = std::move(image).mirrored(mirror[std::size_t(orientation)], flip[std::size_t(orientation)]);
    if (orientation >= 5)
        image = image.transformed(QTransform().rotate(90));
    return image;
}

// One read of one file. The library leaves a failing call through error_exit, which jumps back to
// where the read began; everything that must be freed then lives here, not on the stack.
struct Reading {
    jpeg_decompress_struct info {};
    jpeg_error_mgr errors {};
    jpeg_source_mgr source {};
    jpeg_progress_mgr progress {};
    std::jmp_buf back {};
    JpegRead jumpedFor = JpegRead::Failed;

    int fd = -1;
    off_t offset = 0;
    DecodeGuard *guard = nullptr;
    std::array<JOCTET, kReadSize> buffer {};
    std::array<uchar, 65536> exif {};
    int orientation = 0;
    bool exifSeen = false;     // the block that gives the orientation has been read
    bool headerRead = false;   // the markers before the picture's data have all been read

    std::vector<JSAMPLE> row;
    std::vector<uchar> rgb;  // a row of a four-colour file, turned into red, green and blue
    std::unique_ptr<AreaReduction> reduction;

    [[noreturn]] void leave(JpegRead why)
    {
        jumpedFor = why;
        std::longjmp(back, 1);
    }
    static Reading &of(j_common_ptr common) { return *static_cast<Reading *>(common->client_data); }
    void checkGuard()
    {
        if (!guard->goOn())
            leave(JpegRead::Stopped);
    }
};

void noMessage(j_common_ptr) {}

void errorExit(j_common_ptr common)
{
    const int code = common->err->msg_code;
    Reading::of(common).leave(code == JERR_NO_BACKING_STORE || code == JERR_OUT_OF_MEMORY ? JpegRead::NeedsMoreMemory
                                                                                         : JpegRead::Failed);
}

void progressMade(j_common_ptr common) { Reading::of(common).checkGuard(); }

void noSourceStep(j_decompress_ptr) {}

boolean fillBuffer(j_decompress_ptr info)
{
    Reading &reading = Reading::of(reinterpret_cast<j_common_ptr>(info));
    reading.checkGuard();
    ssize_t got = ::pread(reading.fd, reading.buffer.data(), reading.buffer.size(), reading.offset);
    if (got <= 0) {  // the file ends early: an end of picture, as the library's own reader does
        WARNMS(info, JWRN_JPEG_EOF);
        reading.buffer[0] = 0xFF;
        reading.buffer[1] = JPEG_EOI;
        got = 2;
    } else {
        reading.offset += got;
    }
    info->src->next_input_byte = reading.buffer.data();
    info->src->bytes_in_buffer = std::size_t(got);
    return TRUE;
}

void skipInput(j_decompress_ptr info, long count)
{
    if (count <= 0)
        return;
    Reading &reading = Reading::of(reinterpret_cast<j_common_ptr>(info));
    if (std::size_t(count) <= info->src->bytes_in_buffer) {
        info->src->next_input_byte += count;
        info->src->bytes_in_buffer -= std::size_t(count);
        return;
    }
    reading.offset += off_t(std::size_t(count) - info->src->bytes_in_buffer);
    info->src->bytes_in_buffer = 0;
}

int nextByte(j_decompress_ptr info)
{
    if (info->src->bytes_in_buffer == 0)
        fillBuffer(info);
    --info->src->bytes_in_buffer;
    return *info->src->next_input_byte++;
}

// An APP1 marker. Only Exif blocks before the picture's data count, and of those the first that
// is well formed gives the orientation; every other APP1 marker is skipped unread.
boolean readApp1(j_decompress_ptr info)
{
    Reading &reading = Reading::of(reinterpret_cast<j_common_ptr>(info));
    const int high = nextByte(info);
    const long length = long(high << 8 | nextByte(info)) - 2;
    if (length <= 0)
        return TRUE;
    if (reading.exifSeen || reading.headerRead) {
        skipInput(info, length);
        return TRUE;
    }
    for (long i = 0; i < length; ++i)
        reading.exif[std::size_t(i)] = uchar(nextByte(info));
    if (const std::optional<int> orientation = exifOrientation(reading.exif.data(), std::size_t(length))) {
        reading.exifSeen = true;
        reading.orientation = *orientation;
    }
    return TRUE;
}

// The eighths the library decodes at: the fewest whose picture is not smaller than target.
unsigned int eighthsFor(QSize natural, QSize target)
{
    const qint64 across = (8 * qint64(target.width()) + natural.width() - 1) / natural.width();
    const qint64 down = (8 * qint64(target.height()) + natural.height() - 1) / natural.height();
    return unsigned(std::clamp<qint64>(std::max(across, down), 1, 8));
}

// The read itself, between the library's set-up and its clean-up. Nothing here may need its
// destructor run: a failure jumps from inside the library straight back to the setjmp.
JpegRead decodeRows(Reading &r, qint64 memory)
{
    if (setjmp(r.back) != 0)
        return r.jumpedFor;
    jpeg_set_marker_processor(&r.info, JPEG_APP0 + 1, readApp1);
    jpeg_read_header(&r.info, TRUE);
    r.headerRead = true;
    if (r.info.image_width == 0 || r.info.image_height == 0)
        return JpegRead::Failed;
    const QSize natural(int(r.info.image_width), int(r.info.image_height));
    const QSize target = keptSizeOf(natural);
    r.info.scale_num = eighthsFor(natural, target);
    r.info.scale_denom = 8;
    switch (r.info.jpeg_color_space) {
    case JCS_GRAYSCALE:
        r.info.out_color_space = JCS_GRAYSCALE;
        break;
    case JCS_CMYK:
    case JCS_YCCK:
        r.info.out_color_space = JCS_CMYK;
        break;
    default:
        r.info.out_color_space = JCS_RGB;
        break;
    }
    jpeg_calc_output_dimensions(&r.info);
    const QSize decoded(int(r.info.output_width), int(r.info.output_height));
    if (decoded.width() < target.width() || decoded.height() < target.height())
        return JpegRead::Failed;
    const qint64 rowBytes = qint64(decoded.width()) * r.info.output_components;
    const qint64 own = rowBytes + (r.info.output_components == 4 ? qint64(decoded.width()) * 3 : 0) +
                       AreaReduction::memoryFor(decoded.width(), target);
    // The library's own buffers (the coefficients of the whole picture among them) get the rest.
    if (memory - own <= 0)
        return JpegRead::NeedsMoreMemory;
    r.info.mem->max_memory_to_use = long(memory - own);
    r.row.resize(std::size_t(rowBytes));
    if (r.info.output_components == 4)
        r.rgb.resize(std::size_t(decoded.width()) * 3);
    r.reduction = std::make_unique<AreaReduction>(decoded, target);
    if (r.reduction->isNull())
        return JpegRead::NeedsMoreMemory;
    jpeg_start_decompress(&r.info);
    while (r.info.output_scanline < r.info.output_height) {
        JSAMPROW rows[1] = {r.row.data()};
        if (jpeg_read_scanlines(&r.info, rows, 1) != 1)
            return JpegRead::Failed;
        if (r.info.output_components == 4) {
            // Four-colour files are stored inverted (as Photoshop writes them).
            const uchar *in = r.row.data();
            for (std::size_t x = 0; x < std::size_t(decoded.width()); ++x, in += 4)
                for (int c = 0; c < 3; ++c)
                    r.rgb[x * 3 + std::size_t(c)] = uchar(in[c] * in[3] / 255);
            r.reduction->addRow(r.rgb.data(), 3);
        } else {
            r.reduction->addRow(r.row.data(), r.info.output_components);
        }
    }
    jpeg_finish_decompress(&r.info);
    return JpegRead::Decoded;
}

} // namespace

bool isJpegFile(int fd)
{
    unsigned char start[3];
    return ::pread(fd, start, sizeof start, 0) == 3 && start[0] == 0xFF && start[1] == 0xD8 && start[2] == 0xFF;
}

JpegRead readJpeg(int fd, qint64 memory, DecodeGuard &guard, JpegPicture &result)
{
    result = {};
    auto reading = std::make_unique<Reading>();
    Reading &r = *reading;
    r.fd = fd;
    r.guard = &guard;
    r.info.err = jpeg_std_error(&r.errors);
    r.errors.error_exit = errorExit;
    r.errors.output_message = noMessage;
    r.info.client_data = &r;
    if (setjmp(r.back) != 0) {  // jpeg_create_decompress itself failed
        jpeg_destroy_decompress(&r.info);
        return r.jumpedFor;
    }
    jpeg_create_decompress(&r.info);
    r.source.init_source = noSourceStep;
    r.source.fill_input_buffer = fillBuffer;
    r.source.skip_input_data = skipInput;
    r.source.resync_to_restart = jpeg_resync_to_restart;
    r.source.term_source = noSourceStep;
    r.info.src = &r.source;
    r.progress.progress_monitor = progressMade;
    r.info.progress = &r.progress;
    const JpegRead outcome = decodeRows(r, memory);
    jpeg_destroy_decompress(&r.info);
    if (outcome != JpegRead::Decoded)
        return outcome;
    QSize natural(int(r.info.image_width), int(r.info.image_height));
    if (r.orientation >= 5)
        natural.transpose();
    result.image = oriented(r.reduction->take(), r.orientation);
    result.naturalSize = natural;
    return result.image.isNull() ? JpegRead::Failed : JpegRead::Decoded;
}

} // namespace board::decoding
