// Pictures opened from the player's files: the entered word's picture, the photos and the
// pictures of the custom word folder. They are untrusted: only regular files on ordinary file
// systems are opened (a link to a /proc or /sys file is refused, never read), a picture is decoded only when its declared size is within bounds, very large pictures are kept
// reduced, and names from custom word files never leave the custom folder.
//
// However small its file, a picture can take seconds to decode (a progressive JPEG whose scans
// repeat, a small file declaring a huge picture), so every picture is decoded on threads of the
// loader's own, never on the user-interface thread. The work of one decode is bounded, and
// leaving the game neither waits for a decode nor lets one go on.

#include "board/AreaContents.h"
#include "platform/OrdinaryFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QThreadPool>
#include <atomic>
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

namespace {

constexpr int kMaxSide = 32767;            // the largest side a picture may declare
constexpr qint64 kMaxPixels = 64'000'000;  // and the most pixels
constexpr int kKeptSide = 1024;            // larger pictures are decoded reduced to at most this side
constexpr std::size_t kKeptPictures = 4;   // the entered picture, a photo, two custom pictures
// The processor time one decode may take. A large photo decodes in a fraction of a second; a
// picture that needs this long is made to be slow and counts as one that does not open.
constexpr qint64 kDecodeBudgetNs = 15'000'000'000;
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

// Set when the game is leaving: every decode stops at its next piece and delivers nothing.
std::atomic<bool> g_leaving{false};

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
        if (m_stop.load() || g_leaving.load())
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

// Decodes the file the key names, on the calling thread. The file is opened without waiting (a
// FIFO put in its place never blocks) and must still be the file of the key, on an ordinary file
// system: nothing is read from it otherwise.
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
    if (declared.width() > kMaxSide || declared.height() > kMaxSide ||
        qint64(declared.width()) * qint64(declared.height()) > kMaxPixels)
        return Outcome::Failed;
    QSize natural = declared;
    if (reader.transformation() & QImageIOHandler::TransformationRotate90)
        natural.transpose();
    if (std::max(declared.width(), declared.height()) > kKeptSide) {
        // A JPEG decodes fastest at a half, a quarter or an eighth of its size, with no scaling
        // afterwards: take the largest of those that fits, or fit the side exactly.
        QSize reduced = declared.scaled(kKeptSide, kKeptSide, Qt::KeepAspectRatio);
        for (const int step : {2, 4, 8}) {
            const QSize part((declared.width() + step - 1) / step, (declared.height() + step - 1) / step);
            if (std::max(part.width(), part.height()) <= kKeptSide) {
                reduced = part;
                break;
            }
        }
        reader.setScaledSize(reduced);
    }
    QImage image = reader.read();
    if (file.cutShort())
        return ended();  // what was read so far is no picture
    if (image.isNull())
        return Outcome::Failed;
    // Kept in the form the painters draw fastest.
    image.convertTo(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    result.image = image;
    result.naturalSize = natural;
    return Outcome::Decoded;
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
// stops at its next piece and the process ends whatever it is doing.
QThreadPool &decodeThreads()
{
    static QThreadPool *const pool = [] {
        auto *threads = new QThreadPool;
        threads->setMaxThreadCount(kDecodeThreads);
        return threads;
    }();
    return *pool;
}

// Results go back to the user-interface thread through the application object, while it is
// there: the game leaving closes the way back before the application object goes.
std::mutex g_deliveryMutex;
bool g_deliveryOpen = false;

void leave()
{
    g_leaving.store(true);
    const std::lock_guard<std::mutex> lock(g_deliveryMutex);
    g_deliveryOpen = false;
}

void openDelivery()
{
    static bool watching = false;
    if (watching)
        return;
    watching = true;
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, leave);
    qAddPostRoutine(leave);
    const std::lock_guard<std::mutex> lock(g_deliveryMutex);
    g_deliveryOpen = true;
}

void deliver(std::function<void()> done)
{
    const std::lock_guard<std::mutex> lock(g_deliveryMutex);
    if (!g_deliveryOpen || !QCoreApplication::instance())
        return;
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(done), Qt::QueuedConnection);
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
        openDelivery();
        auto stop = std::make_shared<std::atomic<bool>>(false);
        g_pending.push_back({key, stop, {}});
        decodeThreads().start([key, stop] {
            UserPicture picture;
            if (decode(key, *stop, picture) == Outcome::Stopped || stop->load())
                return;
            deliver([key, stop, picture] { decoded(key, stop, picture); });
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
