// Pictures opened from the player's files: the entered word's picture, the photos and the
// pictures of the custom word folder. They are untrusted: only regular files on ordinary file
// systems are opened (a link to a /proc or /sys file is refused, never read), what a decode may
// allocate is bounded whatever size the file declares, every picture is kept reduced to a bounded
// size, and names from custom word files never leave the custom folder.
//
// However small its file, a picture can take seconds to decode (a progressive JPEG whose scans
// repeat, a small file declaring a huge picture), so every picture is decoded on threads of the
// loader's own, never on the user-interface thread. The work and the memory of one decode are
// bounded, and leaving the game neither waits for a decode nor lets one go on.

#include "board/AreaContents.h"
#include "platform/Delivery.h"
#include "platform/OrdinaryFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QTransform>
#include <QThreadPool>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cerrno>
#include <ctime>
#include <deque>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace board {

namespace {

constexpr int kMaxSide = 65535;    // the largest side a picture file can declare
constexpr int kKeptSide = 1024;    // larger pictures are kept reduced to at most this side
constexpr std::size_t kKeptPictures = 4;  // the entered picture, a photo, two custom pictures
// The processor time one decode may take. A large photo decodes in a fraction of a second; a
// picture that needs this long is made to be slow and counts as one that does not open.
constexpr qint64 kDecodeBudgetNs = 15'000'000'000;
// The memory one decode may take: the picture as decoded, the decoder's own buffers and the
// reduction to the kept size. A picture that would take more does not open. With two decodes at
// a time, decoding takes at most twice this.
constexpr qint64 kDecodeMemoryMiB = 128;
constexpr qint64 kDecodeMemory = kDecodeMemoryMiB * 1024 * 1024;
constexpr int kDecodeThreads = 2;
constexpr std::size_t kMostPending = 4;  // decodes asked for and not yet done; the oldest gives way

// What identifies a picture file's content: its path, the file it names and that file's size,
// modification and change times to the nanosecond. Rewriting or replacing a file changes its
// change time even when the modification time is put back (cp -p, tar, sync tools).
struct FileKey {
    QString path;
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedSec = 0;
    qint64 modifiedNsec = 0;
    qint64 changedSec = 0;
    qint64 changedNsec = 0;
    bool operator==(const FileKey &) const = default;
};

FileKey keyOfStat(const QString &path, const struct stat &info)
{
    return {path,
            quint64(info.st_dev),
            quint64(info.st_ino),
            qint64(info.st_size),
            qint64(info.st_mtim.tv_sec),
            qint64(info.st_mtim.tv_nsec),
            qint64(info.st_ctim.tv_sec),
            qint64(info.st_ctim.tv_nsec)};
}

// The key of a regular file (links followed); nothing for anything else. Whether it lies on an
// ordinary file system is asked only before a decode (a kept picture's file was asked already),
// and the decode checks the opened file again, so a file put in its place meanwhile is not read.
std::optional<FileKey> keyOf(const QString &path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    return keyOfStat(path, info);
}

struct KeptPicture {
    FileKey key;
    UserPicture picture;  // null when the file did not decode: it is not tried again unchanged
};

std::deque<KeptPicture> g_kept;  // most recently used first

// Once the game is leaving, a decode thread waits here for the process to end and calls into
// nothing more: the decoders report a stopped read through the application's logging, which is
// being torn down.
void stayOutOfTheWayIfLeaving()
{
    if (!delivery::leaving())
        return;
    for (;;)
        ::pause();
}

qint64 threadCpuNs()
{
    timespec now {};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// The picture file as the decoders read it, a few kilobytes at a time (between two reads a
// hostile file costs a few tenths of a second at most): no read succeeds once the decode is to
// stop (given up, the game leaving) or has used its processor time. A read gives all that was
// asked for, up to the end of the file (the PNG decoder takes a short read for a failure).
class PictureFile : public QFile {
public:
    explicit PictureFile(const std::atomic<bool> &stop) : m_stop(stop), m_started(threadCpuNs()) {}
    bool cutShort() const { return m_cutShort; }
    bool overBudget() const { return m_overBudget; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        stayOutOfTheWayIfLeaving();
        if (m_stop.load())
            m_cutShort = true;
        else if (threadCpuNs() - m_started > kDecodeBudgetNs)
            m_cutShort = m_overBudget = true;
        if (m_cutShort)
            return -1;
        qint64 done = 0;
        while (done < maxSize) {
            const qint64 got = QFile::readData(data + done, maxSize - done);
            if (got < 0)
                return done > 0 ? done : got;
            if (got == 0)
                break;
            done += got;
        }
        return done;
    }

private:
    const std::atomic<bool> &m_stop;
    const qint64 m_started;
    bool m_cutShort = false;
    bool m_overBudget = false;
};

enum class Outcome { Decoded, Failed, Stopped };

// The layout of a JPEG file, read from its markers up to its first scan: what its decode costs.
struct JpegLayout {
    int width = 0;
    int height = 0;
    int components = 0;
    // Progressive files, and files whose first scan leaves out a component, are decoded through
    // coefficient buffers for the whole picture at its full size, whatever size it is read at.
    bool wholePictureBuffered = false;
    qint64 coefficientBytes = 0;
};

// Reads the markers of the JPEG file open on fd, without moving its position. Nothing when it is
// not a JPEG file the decoder takes (then it is left to fail in its own way).
std::optional<JpegLayout> jpegLayout(int fd)
{
    const auto bytesAt = [fd](qint64 offset, unsigned char *out, int count) {
        return ::pread(fd, out, std::size_t(count), off_t(offset)) == count;
    };
    unsigned char start[2];
    if (!bytesAt(0, start, 2) || start[0] != 0xFF || start[1] != 0xD8)
        return std::nullopt;
    JpegLayout layout;
    bool framed = false;
    bool progressive = false;
    qint64 at = 2;
    for (int segments = 0; segments < 100'000; ++segments) {
        unsigned char marker[4];
        if (!bytesAt(at, marker, 2) || marker[0] != 0xFF)
            return std::nullopt;
        if (marker[1] == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        const int code = marker[1];
        if (code == 0x01 || (code >= 0xD0 && code <= 0xD7)) {  // markers without a body
            at += 2;
            continue;
        }
        if (code == 0xD9 || !bytesAt(at + 2, marker + 2, 2))
            return std::nullopt;
        const int length = (marker[2] << 8) | marker[3];
        if (length < 2)
            return std::nullopt;
        const bool sof = code >= 0xC0 && code <= 0xCF && code != 0xC4 && code != 0xC8 && code != 0xCC;
        std::vector<unsigned char> body;  // read only for the segments looked into
        if (sof || code == 0xDA) {
            body.resize(std::size_t(length - 2));
            if (!bytesAt(at + 4, body.data(), int(body.size())))
                return std::nullopt;
        }
        if (sof) {
            if (framed || body.size() < 6)
                return std::nullopt;
            layout.height = (body[1] << 8) | body[2];
            layout.width = (body[3] << 8) | body[4];
            layout.components = body[5];
            if (layout.components < 1 || body.size() < 6 + 3 * std::size_t(layout.components))
                return std::nullopt;
            progressive = code == 0xC2 || code == 0xC6 || code == 0xCA || code == 0xCE;
            int maxH = 1;
            int maxV = 1;
            for (int c = 0; c < layout.components; ++c) {
                maxH = std::max(maxH, body[7 + 3 * c] >> 4);
                maxV = std::max(maxV, body[7 + 3 * c] & 15);
            }
            for (int c = 0; c < layout.components; ++c) {
                const qint64 h = std::max(1, body[7 + 3 * c] >> 4);
                const qint64 v = std::max(1, body[7 + 3 * c] & 15);
                const qint64 blocksWide = (qint64(layout.width) * h + maxH * 8 - 1) / (maxH * 8);
                const qint64 blocksHigh = (qint64(layout.height) * v + maxV * 8 - 1) / (maxV * 8);
                layout.coefficientBytes += ((blocksWide + h - 1) / h * h) * ((blocksHigh + v - 1) / v * v) * 128;
            }
            framed = true;
        } else if (code == 0xDA) {
            if (!framed || body.empty())
                return std::nullopt;
            layout.wholePictureBuffered = progressive || body[0] < layout.components;
            return layout;
        }
        at += 2 + length;
    }
    return std::nullopt;
}

// The size a picture is kept at: within kKeptSide a side, its proportions kept, at least a pixel.
QSize keptSizeOf(QSize size)
{
    const qint64 longest = std::max(size.width(), size.height());
    if (longest <= kKeptSide)
        return size;
    return QSize(int(std::max<qint64>(1, (qint64(size.width()) * kKeptSide + longest / 2) / longest)),
                 int(std::max<qint64>(1, (qint64(size.height()) * kKeptSide + longest / 2) / longest)));
}

// The picture in the form the painters draw fastest, reduced to the kept size. A large picture of
// one or two bytes a pixel is first thinned without filtering, so that it is never converted at
// its full size.
QImage keptForm(QImage image)
{
    const QSize kept = keptSizeOf(image.size());
    if (image.depth() < 32 && kept != image.size()) {
        const QSize thinned(std::min(image.width(), 2 * kept.width()), std::min(image.height(), 2 * kept.height()));
        if (thinned != image.size())
            image = image.scaled(thinned, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    }
    image.convertTo(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    if (image.size() != kept)
        image = image.scaled(kept, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image;
}

// What Qt's JPEG reader allocates to read a picture at target: the decoder scales by M/8, the
// smallest M whose picture is not smaller than target, and what it gives is then scaled to target
// (a grey one converted to 32 bits first); beside the decoder's coefficient buffers for the whole
// picture when it needs them.
qint64 jpegCost(const JpegLayout &layout, QSize target)
{
    const double factor =
        std::min(double(layout.width) / target.width(), double(layout.height) / target.height());
    const qint64 eighths = std::clamp(qint64(std::ceil(8 / factor)), qint64(1), qint64(8));
    const qint64 decoded = ((qint64(layout.width) * eighths + 7) / 8) * ((qint64(layout.height) * eighths + 7) / 8);
    const bool grey = layout.components == 1;
    qint64 bytes = (layout.wholePictureBuffered ? layout.coefficientBytes : 0) + decoded * (grey ? 1 : 4);
    if (eighths != 8)
        bytes += qint64(target.width()) * target.height() * 4 + (grey ? decoded * 4 : 0);
    return bytes;
}

// The picture as the file's orientation tag stands it.
QImage oriented(QImage image, QImageIOHandler::Transformations transformation)
{
    if (transformation & QImageIOHandler::TransformationMirror || transformation & QImageIOHandler::TransformationFlip)
        image = std::move(image).mirrored(bool(transformation & QImageIOHandler::TransformationMirror),
                                          bool(transformation & QImageIOHandler::TransformationFlip));
    if (transformation & QImageIOHandler::TransformationRotate90)
        image = image.transformed(QTransform().rotate(90));
    return image;
}

// Reads a sequential JPEG too large to decode whole even at an eighth of its size: a band at a
// time, each at an eighth, drawn reduced into a picture of the target size. Every band reads the
// file from its start (the decoder cannot begin in the middle), so a band is as large as the
// memory allows.
QImage readInBands(PictureFile &file, const JpegLayout &layout, QSize target)
{
    const qint64 eighthWide = (qint64(layout.width) + 7) / 8;
    const qint64 eighthHigh = (qint64(layout.height) + 7) / 8;
    // A band at 32 bits a pixel (and one byte more when it is grey) takes half the budget.
    const qint64 bandRows = std::max<qint64>(1, kDecodeMemory / 2 / (eighthWide * 5));
    QImage reduced(target, QImage::Format_RGB32);
    if (reduced.isNull())
        return {};
    reduced.fill(Qt::black);
    QPainter painter(&reduced);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const double rowHeight = double(target.height()) * 8 / double(layout.height);
    for (qint64 row = 0; row < eighthHigh; row += bandRows) {
        const qint64 rows = std::min(bandRows, eighthHigh - row);
        if (!file.seek(0))
            return {};
        QImageReader band(&file, "jpeg");
        band.setClipRect(QRect(0, int(row * 8), int(eighthWide * 8), int(rows * 8)));
        band.setScaledSize(QSize(int(eighthWide), int(rows)));
        QImage part = band.read();
        if (part.isNull() || part.size() != QSize(int(eighthWide), int(rows)) || file.cutShort())
            return {};
        part.convertTo(QImage::Format_RGB32);
        painter.drawImage(QRectF(0, double(row) * rowHeight, target.width(), double(rows) * rowHeight), part);
    }
    return reduced;
}

// Decodes the file the key names, on the calling thread. The file is opened without waiting (a
// FIFO put in its place never blocks) and must still be the file of the key, on an ordinary file
// system: nothing is read from it otherwise. What the decode allocates is bounded, not what the
// file declares: a JPEG is read reduced (by the decoder, or a band at a time), and the picture
// actually read, whatever its header said, is reduced to the kept size at once.
Outcome decode(const FileKey &key, const std::atomic<bool> &stop, UserPicture &result)
{
    result = {};
    const int fd = ::open(QFile::encodeName(key.path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return Outcome::Failed;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || !isOnOrdinaryFileSystem(fd) ||
        keyOfStat(key.path, info) != key) {
        ::close(fd);
        return Outcome::Failed;
    }
    const std::optional<JpegLayout> jpeg = jpegLayout(fd);
    PictureFile file(stop);
    if (!file.open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return Outcome::Failed;
    }
    QImageReader reader(&file);
    reader.setAutoTransform(true);  // photos stand the way they were taken
    const QSize declared = reader.size();
    // A decode cut short by a stop is no result; one that ran out of time is a failure.
    const auto ended = [&file] {
        return file.cutShort() && !file.overBudget() ? Outcome::Stopped : Outcome::Failed;
    };
    if (!declared.isValid() || declared.isEmpty())
        return ended();
    if (declared.width() > kMaxSide || declared.height() > kMaxSide)
        return Outcome::Failed;
    QImage image;
    QSize natural;
    if (jpeg && reader.format() == "jpeg" && QSize(jpeg->width, jpeg->height) == declared) {
        const QSize target = keptSizeOf(declared);
        if (jpegCost(*jpeg, target) <= kDecodeMemory) {
            if (target != declared)
                reader.setScaledSize(target);
            image = reader.read();
        } else if (!jpeg->wholePictureBuffered) {
            image = oriented(readInBands(file, *jpeg, target), reader.transformation());
        } else {
            return Outcome::Failed;  // its coefficients alone are over the budget
        }
        natural = declared;
        if (reader.transformation() & QImageIOHandler::TransformationRotate90)
            natural.transpose();
    } else {
        // Other formats decode at their full size (the allocation limit holds whatever size the
        // file declared); that is refused at once when the declared size is over the budget.
        if (qint64(declared.width()) * declared.height() * 4 > kDecodeMemory)
            return Outcome::Failed;
        image = reader.read();
        natural = image.size();
    }
    stayOutOfTheWayIfLeaving();
    if (file.cutShort())
        return ended();  // what was read so far is no picture
    if (image.isNull())
        return Outcome::Failed;
    result.image = keptForm(std::move(image));
    result.naturalSize = natural;
    return result.image.isNull() ? Outcome::Failed : Outcome::Decoded;
}

void keep(const KeptPicture &kept)
{
    for (auto it = g_kept.begin(); it != g_kept.end(); ++it)
        if (it->key.path == kept.key.path) {
            g_kept.erase(it);
            break;
        }
    g_kept.push_front(kept);
    if (g_kept.size() > kKeptPictures)
        g_kept.pop_back();
}

// The kept picture of the file when it is unchanged.
const KeptPicture *findKept(const FileKey &key)
{
    for (auto it = g_kept.begin(); it != g_kept.end(); ++it) {
        if (it->key != key)
            continue;
        if (it != g_kept.begin()) {
            KeptPicture recent = *it;
            g_kept.erase(it);
            g_kept.push_front(recent);
        }
        return &g_kept.front();
    }
    return nullptr;
}

// A decode asked for and not yet done, with what waits for it; oldest first.
struct PendingPicture {
    FileKey key;
    std::shared_ptr<std::atomic<bool>> stop;  // set when the decode is no longer wanted
    std::vector<std::function<void()>> whenReady;
};
std::deque<PendingPicture> g_pending;

void giveUp(PendingPicture &pending) { pending.stop->store(true); }

// The loader's threads. The pool is never deleted, so the end of the program does not wait for
// it (the application's global pool is waited for); a decode under way when the game leaves
// stops where it is and waits for the process to end, calling into nothing more.
QThreadPool &decodeThreads()
{
    static QThreadPool *const pool = [] {
        auto *threads = new QThreadPool;
        threads->setMaxThreadCount(kDecodeThreads);
        return threads;
    }();
    return *pool;
}

// Takes the result of a decode on the user-interface thread, when it is still wanted.
void decoded(const FileKey &key, const std::shared_ptr<std::atomic<bool>> &stop, const UserPicture &picture)
{
    for (auto it = g_pending.begin(); it != g_pending.end(); ++it) {
        if (it->stop != stop)
            continue;
        const std::vector<std::function<void()>> waiting = std::move(it->whenReady);
        g_pending.erase(it);
        keep({key, picture});
        for (const auto &ready : waiting)
            ready();
        return;
    }
}

// Starts decoding the file on the loader's threads, unless that is under way.
void decodeElsewhere(const FileKey &key, std::function<void()> whenReady)
{
    auto pending = g_pending.begin();
    for (; pending != g_pending.end(); ++pending)
        if (pending->key.path == key.path)
            break;
    if (pending != g_pending.end() && pending->key != key) {
        // An older version of the file: its result is no longer wanted.
        giveUp(*pending);
        g_pending.erase(pending);
        pending = g_pending.end();
    }
    if (pending == g_pending.end()) {
        while (g_pending.size() >= kMostPending) {
            giveUp(g_pending.front());
            g_pending.pop_front();
        }
        delivery::open();
        auto stop = std::make_shared<std::atomic<bool>>(false);
        g_pending.push_back({key, stop, {}});
        decodeThreads().start([key, stop] {
            UserPicture picture;
            if (decode(key, *stop, picture) == Outcome::Stopped || stop->load())
                return;
            delivery::deliver([key, stop, picture] { decoded(key, stop, picture); });
        });
        pending = std::prev(g_pending.end());
    }
    if (whenReady)
        pending->whenReady.push_back(std::move(whenReady));
}

// The picture of the file: the kept one while the file is unchanged; otherwise it is decoded
// away from this thread, pending is set and the answer is null until whenReady runs. Without an
// application object (nothing could hand a result back) it is decoded here.
UserPicture open(const QString &path, std::function<void()> whenReady, bool &pending)
{
    pending = false;
    if (path.isEmpty())
        return {};
    const std::optional<FileKey> key = keyOf(path);
    if (!key)
        return {};
    if (const KeptPicture *kept = findKept(*key))
        return kept->picture;
    if (!isOnOrdinaryFileSystem(path))
        return {};
    // The decoders allocate the picture within the budget, whatever size the file declared (set
    // here, before any decode of the loader's starts).
    static const bool limited = [] {
        QImageReader::setAllocationLimit(int(kDecodeMemoryMiB));
        return true;
    }();
    Q_UNUSED(limited);
    if (!QCoreApplication::instance()) {
        const std::atomic<bool> neverStop{false};
        KeptPicture kept{*key, {}};
        decode(*key, neverStop, kept.picture);
        keep(kept);
        return kept.picture;
    }
    pending = true;
    decodeElsewhere(*key, std::move(whenReady));
    return {};
}

} // namespace

UserPicture openUserPictureInBackground(const QString &path, std::function<void()> whenReady, bool &pending)
{
    return open(path, std::move(whenReady), pending);
}

void prefetchUserPicture(const QString &path)
{
    bool pending = false;
    open(path, {}, pending);
}

bool userPicturesDecoding() { return !g_pending.empty(); }

void forgetUserPictures()
{
    g_kept.clear();
    for (PendingPicture &pending : g_pending)
        giveUp(pending);
    g_pending.clear();
}

QString customFolderFile(const QString &documentsFolder, const QString &fileName)
{
    if (documentsFolder.isEmpty() || fileName.isEmpty())
        return {};
    if (fileName.contains(u'/') || fileName.contains(u'\\') || fileName.contains(QChar(u'\0')) ||
        fileName == QLatin1String(".") || fileName == QLatin1String("..") || QDir::isAbsolutePath(fileName))
        return {};
    const QDir folder(QDir(documentsFolder).filePath(QStringLiteral("QuillgroveCustomFolder")));
    return folder.filePath(fileName);
}

} // namespace board
