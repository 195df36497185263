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
#include "board/PictureDecoding.h"
#include "platform/Delivery.h"
#include "platform/OrdinaryFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QPainter>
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
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace board {

namespace decoding {

QSize keptSizeOf(QSize size)
{
    const qint64 longest = std::max(size.width(), size.height());
    if (longest <= kKeptSide)
        return size;
    return QSize(int(std::max<qint64>(1, (qint64(size.width()) * kKeptSide + longest / 2) / longest)),
                 int(std::max<qint64>(1, (qint64(size.height()) * kKeptSide + longest / 2) / longest)));
}

void stayOutOfTheWayIfLeaving()
{
    if (!delivery::leaving())
        return;
    for (;;)
        ::pause();
}

namespace {

// How often the thread's processor time is looked at: reading it is a system call, and a decode
// asks whether to go on up to a million times a second (every row group of every scan).
constexpr qint64 kBudgetLookNs = 10'000'000;

qint64 nsOf(clockid_t clock)
{
    timespec now {};
    ::clock_gettime(clock, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

qint64 threadCpuNs() { return nsOf(CLOCK_THREAD_CPUTIME_ID); }

// The time since boot to a few milliseconds, read without a system call.
qint64 coarseNowNs() { return nsOf(CLOCK_MONOTONIC_COARSE); }

} // namespace

DecodeGuard::DecodeGuard(const std::atomic<bool> &stop, qint64 processorNs)
    : m_stop(stop), m_started(threadCpuNs()), m_processorNs(processorNs), m_nextLook(coarseNowNs() + kBudgetLookNs)
{
}

// The stop is looked at every time; the processor time once every kBudgetLookNs of the clock on
// the wall, which the thread's processor time never outruns: the decode goes at most that far
// past its budget.
bool DecodeGuard::goOn()
{
    stayOutOfTheWayIfLeaving();
    if (m_cutShort)
        return false;
    if (m_stop.load(std::memory_order_relaxed)) {
        m_cutShort = true;
        return false;
    }
    const qint64 now = coarseNowNs();
    if (now >= m_nextLook) {
        m_nextLook = now + kBudgetLookNs;
        if (threadCpuNs() - m_started > m_processorNs)
            m_cutShort = m_overBudget = true;
    }
    return !m_cutShort;
}

} // namespace decoding

namespace {

using namespace decoding;

constexpr std::size_t kKeptPictures = 4;  // the entered picture, a photo, two custom pictures
constexpr int kDecodeThreads = 2;
constexpr std::size_t kMostPending = 4;  // decodes asked for and not yet done; the oldest gives way
// Pictures other than JPEG files are decoded at their full size, at most 64 million pixels.
constexpr qint64 kMostOtherPixels = 64'000'000;
// What reducing a picture decoded at its full size takes beside it: thinned to twice the kept
// size (at most 8 bytes a pixel), then scaled to the kept size.
constexpr qint64 kKeepingMemory = qint64(2 * kKeptSide) * (2 * kKeptSide) * 8 + qint64(kKeptSide) * kKeptSide * 4;
// Qt's readers allocate no picture larger than what the large decode leaves beside the keeping,
// whatever the file says: 348 MiB, so a PNG of 16 bits a colour (read at 8 bytes a pixel) shows up
// to 45 million pixels, one of 8 bits (4 bytes a pixel) up to the 64 million.
constexpr int kReaderAllocationMiB = int((kLargeDecodeMemory - kKeepingMemory) / kMiB);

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

// The picture file as Qt's readers read it, a few kilobytes at a time (between two reads a
// hostile file costs a few tenths of a second at most): no read succeeds once the decode is to
// stop. A read gives all that was asked for, up to the end of the file (the PNG decoder takes a
// short read for a failure).
class PictureFile : public QFile {
public:
    explicit PictureFile(DecodeGuard &guard) : m_guard(guard) {}

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        if (!m_guard.goOn())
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
    DecodeGuard &m_guard;
};

enum class Outcome {
    Decoded,
    Failed,
    Stopped,  // given up: no result
    Later     // waits for the large decode under way, and starts again when it ends
};

// The one large decode allowed at a time. A decode that needs it while another has it is started
// again once that one ends: the loader's threads never wait for each other.
std::mutex g_largeLock;  // guards the two below
bool g_largeTaken = false;
std::vector<std::function<void()>> g_waitingForLarge;

QThreadPool &decodeThreads();

bool takeLargeTurnOr(std::function<void()> again)
{
    const std::lock_guard<std::mutex> locked(g_largeLock);
    if (!g_largeTaken) {
        g_largeTaken = true;
        return true;
    }
    g_waitingForLarge.push_back(std::move(again));
    return false;
}

void giveBackLargeTurn()
{
    std::vector<std::function<void()>> waiting;
    {
        const std::lock_guard<std::mutex> locked(g_largeLock);
        g_largeTaken = false;
        waiting.swap(g_waitingForLarge);
    }
    if (delivery::leaving())
        return;
    for (auto &start : waiting)
        decodeThreads().start(std::move(start));
}

// The picture in the form the painters draw fastest, reduced to the kept size. A large picture of
// other than four bytes a pixel is first thinned without filtering, so that it is never
// converted at its full size.
QImage keptForm(QImage image)
{
    const QSize kept = keptSizeOf(image.size());
    if (image.depth() != 32 && kept != image.size()) {
        const QSize thinned(std::min(image.width(), 2 * kept.width()), std::min(image.height(), 2 * kept.height()));
        if (thinned != image.size())
            image = image.scaled(thinned, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    }
    image.convertTo(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    if (image.size() != kept)
        image = image.scaled(kept, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image;
}

// What a picture other than a JPEG file takes to decode. The formats whose readers allocate the
// picture the file declares take that (at the bytes a pixel of the form they read it in); any
// other (a GIF draws its frames on a screen that may be far larger than they are) may take what
// Qt lets a reader allocate.
qint64 memoryToRead(const QImageReader &reader, QSize declared)
{
    static const QList<QByteArray> declaring{"png", "bmp", "pbm", "pgm", "ppm", "xbm", "xpm"};
    qint64 picture = qint64(kReaderAllocationMiB) * kMiB;
    if (declaring.contains(reader.format())) {
        const QImage::Format format = reader.imageFormat();
        const qint64 bits = format == QImage::Format_Invalid ? 32 : std::max<qint64>(32, QImage::toPixelFormat(format).bitsPerPixel());
        picture = qint64(declared.width()) * declared.height() * bits / 8;
    }
    return picture + kKeepingMemory;
}

} // namespace

decoding::DecodeTurn decoding::turnToRead(const QImageReader &reader, QSize declared)
{
    if (qint64(declared.width()) * declared.height() > kMostOtherPixels)
        return DecodeTurn::Refused;
    const qint64 memory = memoryToRead(reader, declared);
    if (memory > kLargeDecodeMemory)
        return DecodeTurn::Refused;
    return memory > kOrdinaryDecodeMemory ? DecodeTurn::Large : DecodeTurn::Ordinary;
}

namespace {

void runDecode(const FileKey &key, const std::shared_ptr<std::atomic<bool>> &stop);

// Decodes the file the key names, on the calling thread. The file is opened without waiting (a
// FIFO put in its place never blocks) and must still be the file of the key, on an ordinary file
// system: nothing is read from it otherwise. What the decode allocates is bounded, not what the
// file declares: a JPEG is read reduced, a row at a time, and any other picture is reduced to the
// kept size at once.
Outcome decode(const FileKey &key, const std::shared_ptr<std::atomic<bool>> &stop, UserPicture &result)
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
    const auto again = [key, stop] { runDecode(key, stop); };
    DecodeGuard guard(*stop);
    // A decode cut short by a stop is no result; one that ran out of time is a failure.
    const auto ended = [&guard] { return guard.cutShort() && !guard.overBudget() ? Outcome::Stopped : Outcome::Failed; };
    if (isJpegFile(fd)) {
        JpegPicture jpeg;
        JpegRead read = readJpeg(fd, kOrdinaryDecodeMemory, guard, jpeg);
        if (read == JpegRead::NeedsMoreMemory) {
            if (!takeLargeTurnOr(again)) {
                ::close(fd);
                return Outcome::Later;
            }
            read = readJpeg(fd, kLargeDecodeMemory, guard, jpeg);
            giveBackLargeTurn();
        }
        ::close(fd);
        stayOutOfTheWayIfLeaving();
        if (read == JpegRead::Stopped)
            return ended();
        if (read != JpegRead::Decoded)
            return Outcome::Failed;
        result.image = std::move(jpeg.image);
        result.naturalSize = jpeg.naturalSize;
        return Outcome::Decoded;
    }
    PictureFile file(guard);
    if (!file.open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return Outcome::Failed;
    }
    QImageReader reader(&file);
    reader.setAutoTransform(true);  // photos stand the way they were taken
    const QSize declared = reader.size();
    if (!declared.isValid() || declared.isEmpty())
        return ended();
    const DecodeTurn turn = turnToRead(reader, declared);
    if (turn == DecodeTurn::Refused)
        return Outcome::Failed;
    const bool large = turn == DecodeTurn::Large;
    if (large && !takeLargeTurnOr(again))
        return Outcome::Later;
    QImage image = reader.read();
    stayOutOfTheWayIfLeaving();
    const QSize natural = image.size();
    if (!guard.cutShort() && !image.isNull())
        result.image = keptForm(std::move(image));
    if (large)
        giveBackLargeTurn();
    if (guard.cutShort())
        return ended();  // what was read so far is no picture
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

void runDecode(const FileKey &key, const std::shared_ptr<std::atomic<bool>> &stop)
{
    UserPicture picture;
    const Outcome outcome = decode(key, stop, picture);
    if (outcome == Outcome::Stopped || outcome == Outcome::Later || stop->load())
        return;
    delivery::deliver([key, stop, picture] { decoded(key, stop, picture); });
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
        decodeThreads().start([key, stop] { runDecode(key, stop); });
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
        QImageReader::setAllocationLimit(kReaderAllocationMiB);
        return true;
    }();
    Q_UNUSED(limited);
    if (!QCoreApplication::instance()) {
        KeptPicture kept{*key, {}};
        decode(*key, std::make_shared<std::atomic<bool>>(false), kept.picture);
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
