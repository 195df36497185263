#include "words/PhotoWords.h"

#include "game/Game.h"
#include "platform/Delivery.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QThreadPool>

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <ctime>
#include <unistd.h>

namespace words {

namespace {

const QString kPhotoFolder = QStringLiteral("QuillgrovePhotoFolder");

// How long a folder must have stood unchanged before its listing is kept: longer than the
// coarsest time step of the file systems a folder may be on (two seconds on FAT).
constexpr qint64 kSettledNanoseconds = 2'500'000'000;

qint64 nanoseconds(const timespec &time) { return qint64(time.tv_sec) * 1'000'000'000 + time.tv_nsec; }

QByteArray photoFolder(const QString &documentsFolder)
{
    return QFile::encodeName(QDir(documentsFolder).filePath(kPhotoFolder));
}

bool counts(const struct stat &info) { return S_ISREG(info.st_mode) || S_ISDIR(info.st_mode); }

// What changes when anything is added to, removed from or renamed in the folder, or when
// another folder takes its name.
struct FolderStamp {
    dev_t device = 0;
    ino_t inode = 0;
    timespec modified {};
    timespec changed {};

    explicit FolderStamp(const struct stat &info)
        : device(info.st_dev), inode(info.st_ino), modified(info.st_mtim), changed(info.st_ctim)
    {
    }
    FolderStamp() = default;
    bool operator==(const FolderStamp &other) const
    {
        return device == other.device && inode == other.inode && modified.tv_sec == other.modified.tv_sec &&
               modified.tv_nsec == other.modified.tv_nsec && changed.tv_sec == other.changed.tv_sec &&
               changed.tv_nsec == other.changed.tv_nsec;
    }
    // True when the folder last changed long enough before `now` that a later change cannot
    // carry the same times.
    bool settledBy(const timespec &now) const
    {
        return nanoseconds(now) - std::max(nanoseconds(modified), nanoseconds(changed)) > kSettledNanoseconds;
    }
};

// A link's target may come, go or change its kind without the folder changing.
struct LinkEntry {
    QByteArray name;
    bool counted;
};

struct Listing {
    PhotoListing photos;
    QList<LinkEntry> links;
    qsizetype entries = 0;  // of every kind
};

// The folder's listing; with a limit, nothing when the folder holds more entries than that.
std::optional<Listing> readListing(const QByteArray &folder, qsizetype limit = 0)
{
    Listing listing;
    // The directory's own entry types tell files and folders apart; only a link, or an entry
    // whose type the file system does not give, costs a look at the file itself.
    DIR *dir = ::opendir(folder.constData());
    if (!dir)
        return listing;
    const int dirFd = ::dirfd(dir);
    QStringList names;
    qsizetype entries = 0;
    while (const dirent *entry = ::readdir(dir)) {
        const char *name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
            continue;
        if (++entries > limit && limit > 0) {
            ::closedir(dir);
            return std::nullopt;
        }
        bool included = entry->d_type == DT_REG || entry->d_type == DT_DIR;
        bool link = entry->d_type == DT_LNK;
        if (entry->d_type == DT_UNKNOWN) {
            struct stat info;
            if (::fstatat(dirFd, name, &info, AT_SYMLINK_NOFOLLOW) == 0) {
                included = counts(info);
                link = S_ISLNK(info.st_mode);
            }
        }
        if (link) {
            struct stat info;
            included = ::fstatat(dirFd, name, &info, 0) == 0 && counts(info);
            listing.links.append({QByteArray(name), included});
        }
        if (included)
            names.append(QFile::decodeName(name));
    }
    ::closedir(dir);
    listing.entries = entries;
    // Only the first names can be drawn: only they are put in order.
    listing.photos.count = names.size();
    const qsizetype drawn = std::min<qsizetype>(names.size(), kMaxDrawnPhotos);
    std::partial_sort(names.begin(), names.begin() + drawn, names.end());
    names.resize(drawn);
    listing.photos.first = std::move(names);
    return listing;
}

// The listing last made, kept while its folder stays as it was. Used on the user-interface
// thread only.
struct KeptListing {
    QByteArray folder;
    FolderStamp stamp;
    Listing listing;
    bool valid = false;
    // The folder held more entries than are read on the spot when it was last listed: it is
    // listed on the other thread again at once, without a look at its first entries.
    bool large = false;

    // Whether the kept listing still holds; nothing when that takes more than a quick look.
    std::optional<bool> stillHolds(const QByteArray &path, const FolderStamp &now) const
    {
        if (!valid || folder != path || !(stamp == now))
            return false;
        if (listing.links.size() > kEntriesReadAtOnce)
            return std::nullopt;
        for (const LinkEntry &link : listing.links) {
            struct stat info;
            const QByteArray linkPath = path + '/' + link.name;
            if ((::stat(linkPath.constData(), &info) == 0 && counts(info)) != link.counted)
                return false;
        }
        return true;
    }
    void keep(const QByteArray &path, const FolderStamp &madeAt, bool settled, Listing made)
    {
        folder = path;
        stamp = madeAt;
        large = made.entries > kEntriesReadAtOnce;
        listing = std::move(made);
        valid = settled;
    }
};

KeptListing &keptListing()
{
    static KeptListing kept;
    return kept;
}

// The folder's state before it is read: a change made while it is read shows as another stamp
// next time. Nothing when the folder is missing or no folder.
std::optional<FolderStamp> stampOf(const QByteArray &folder, bool &settled)
{
    struct stat info;
    if (::stat(folder.constData(), &info) != 0 || !S_ISDIR(info.st_mode))
        return std::nullopt;
    const FolderStamp stamp(info);
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    settled = stamp.settledBy(now);
    return stamp;
}

// The thread that reads large folders. It is never deleted, so the end of the program does not
// wait for it; a read under way when the game leaves is simply not delivered.
QThreadPool &readingThread()
{
    static QThreadPool *const pool = [] {
        auto *threads = new QThreadPool;
        threads->setMaxThreadCount(1);
        return threads;
    }();
    return *pool;
}

} // namespace

PhotoListing readPhotoFolder(const QString &documentsFolder)
{
    if (documentsFolder.isEmpty())
        return {};
    return readListing(photoFolder(documentsFolder))->photos;
}

std::optional<PhotoListing> photoListingNow(const QString &documentsFolder)
{
    KeptListing &kept = keptListing();
    if (documentsFolder.isEmpty())
        return PhotoListing{};
    const QByteArray folder = photoFolder(documentsFolder);
    bool settled = false;
    const std::optional<FolderStamp> stamp = stampOf(folder, settled);
    if (!stamp) {
        kept.valid = false;
        return PhotoListing{};
    }
    const std::optional<bool> holds = kept.stillHolds(folder, *stamp);
    if (!holds)
        return std::nullopt;
    if (*holds)
        return kept.listing.photos;
    if (kept.large && kept.folder == folder && kept.stamp.device == stamp->device && kept.stamp.inode == stamp->inode)
        return std::nullopt;
    std::optional<Listing> listing = readListing(folder, kEntriesReadAtOnce);
    if (!listing) {
        kept.folder = folder;
        kept.stamp = *stamp;
        kept.valid = false;
        kept.large = true;
        return std::nullopt;
    }
    kept.keep(folder, *stamp, settled, *listing);
    return listing->photos;
}

void photoListingLater(const QString &documentsFolder, std::function<void(const PhotoListing &)> done)
{
    if (!QCoreApplication::instance()) {
        done(readPhotoFolder(documentsFolder));  // no event loop to come back to
        return;
    }
    delivery::open();
    const QByteArray folder = documentsFolder.isEmpty() ? QByteArray() : photoFolder(documentsFolder);
    readingThread().start([folder, done = std::move(done)]() mutable {
        bool settled = false;
        const std::optional<FolderStamp> stamp = folder.isEmpty() ? std::nullopt : stampOf(folder, settled);
        Listing listing = stamp ? *readListing(folder) : Listing{};
        delivery::deliver([folder, stamp, settled, listing = std::move(listing), done = std::move(done)] {
            KeptListing &kept = keptListing();
            if (stamp)
                kept.keep(folder, *stamp, settled, listing);
            else
                kept.valid = false;
            done(listing.photos);
        });
    });
}

QString photoFolderPath(const QString &documentsFolder, const QString &item)
{
    return QDir(QDir(documentsFolder).filePath(kPhotoFolder)).filePath(item);
}

} // namespace words

QString Game::removeextension(const QString &name)
{
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

qint64 Game::getrandomphotonumber(qint64 count)
{
    auto &m = m_photoPick;
    // Only the first 500 items can be drawn; the marks are kept while the count stays the same.
    if (count != m.lastCount) {
        m.lastCount = count;
        m.used.fill(0);
    }
    const qint64 n = qMin(count, qint64(m.used.size()));
    const auto isFree = [&m](qint64 i) { return m.used[std::size_t(i)] == 0; };
    bool anyFree = false;
    for (qint64 i = 0; i < n && !anyFree; ++i)
        anyFree = isFree(i);
    if (!anyFree)
        m.used.fill(0);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const qint64 a = getrandomnumber(0, n - 1);
        if (isFree(a)) {
            m.used[std::size_t(a)] = 1;
            return a + 1;
        }
    }
    for (qint64 j = 0; j < n; ++j) {
        if (isFree(j)) {
            m.used[std::size_t(j)] = 1;
            return j + 1;
        }
    }
    return 1;
}
