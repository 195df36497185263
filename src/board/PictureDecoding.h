#pragma once
// What the picture loader's decoders share: the memory a decode may take, what stops one, and
// the reader of JPEG files, which reads every JPEG reduced to the size it is kept at, a row at a
// time.

#include <QImage>
#include <QSize>
#include <QtGlobal>
#include <atomic>

class QImageReader;

namespace board::decoding {

constexpr qint64 kMiB = 1024 * 1024;
// The memory an ordinary decode may take (two may run at once), and the memory of the one large
// decode allowed at a time (a progressive photo of a hundred megapixels, whose coefficients are
// kept for the whole picture until its last scan): together at most 512 MiB, freed as each ends.
constexpr qint64 kOrdinaryDecodeMemory = 128 * kMiB;
constexpr qint64 kLargeDecodeMemory = 384 * kMiB;

constexpr int kKeptSide = 1024;  // larger pictures are kept reduced to at most this side

// The size a picture is kept at: within kKeptSide a side, its proportions kept, at least a pixel.
QSize keptSizeOf(QSize size);

// Once the game is leaving, a decode thread waits here for the process to end and calls into
// nothing more: the decoders report a stopped read through the application's logging, which is
// being torn down.
void stayOutOfTheWayIfLeaving();

// Whether a decode is to go on. It stops when it is no longer wanted (stop is set, seen at the
// next ask) or has used its processor time (the thread's, looked at every few milliseconds): a
// large photo decodes in a second or two, and a picture that needs 15 s is made to be slow and
// counts as one that does not open.
constexpr qint64 kDecodeProcessorNs = 15'000'000'000;

class DecodeGuard {
public:
    explicit DecodeGuard(const std::atomic<bool> &stop, qint64 processorNs = kDecodeProcessorNs);
    // False once the decode is to stop (and for ever after). Never returns once the game leaves.
    bool goOn();
    bool cutShort() const { return m_cutShort; }
    bool overBudget() const { return m_overBudget; }

private:
    const std::atomic<bool> &m_stop;
    const qint64 m_started;      // the thread's processor time when the decode began
    const qint64 m_processorNs;  // the processor time it may take
    qint64 m_nextLook;           // when the processor time is looked at next
    bool m_cutShort = false;
    bool m_overBudget = false;
};

// The turn a picture other than a JPEG file is decoded in, by the size its header declares and
// the form its reader reads it in: the memory of an ordinary decode, the one large decode's, or
// none (too large to be read).
enum class DecodeTurn { Ordinary, Large, Refused };
DecodeTurn turnToRead(const QImageReader &reader, QSize declared);

enum class JpegRead {
    Decoded,
    Failed,          // not a JPEG file the decoder takes, or damaged beyond reading
    Stopped,         // the guard stopped it
    NeedsMoreMemory  // its decode needs more memory than it was given
};

struct JpegPicture {
    QImage image;      // reduced to keptSizeOf(natural size), stood the way it was taken
    QSize naturalSize; // the size the file declares, stood the same way
};

// Whether the file open on fd starts as a JPEG file does.
bool isJpegFile(int fd);

// Reads the JPEG file open on fd (from its start, without moving its position) within memory
// bytes: the decoder's own buffers, the picture as kept and the rows on their way to it.
JpegRead readJpeg(int fd, qint64 memory, DecodeGuard &guard, JpegPicture &result);

} // namespace board::decoding
