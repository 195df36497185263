#include "words/PhotoWords.h"

#include "game/Game.h"

#include <QDir>
#include <QFile>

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
    QStringList names;
    QList<LinkEntry> links;
};

Listing readListing(const QByteArray &folder)
{
    Listing listing;
    // The directory's own entry types tell files and folders apart; only a link, or an entry
    // whose type the file system does not give, costs a look at the file itself.
    DIR *dir = ::opendir(folder.constData());
    if (!dir)
        return listing;
    const int dirFd = ::dirfd(dir);
    while (const dirent *entry = ::readdir(dir)) {
        const char *name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
            continue;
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
            listing.names.append(QFile::decodeName(name));
    }
    ::closedir(dir);
    std::sort(listing.names.begin(), listing.names.end());
    return listing;
}

// The listing last made, kept while its folder stays as it was.
struct KeptListing {
    QByteArray folder;
    FolderStamp stamp;
    Listing listing;
    bool valid = false;

    bool stillHolds(const QByteArray &path, const FolderStamp &now) const
    {
        if (!valid || folder != path || !(stamp == now))
            return false;
        for (const LinkEntry &link : listing.links) {
            struct stat info;
            const QByteArray linkPath = path + '/' + link.name;
            if ((::stat(linkPath.constData(), &info) == 0 && counts(info)) != link.counted)
                return false;
        }
        return true;
    }
};

KeptListing &keptListing()
{
    static KeptListing kept;
    return kept;
}

} // namespace

QStringList readPhotoFolder(const QString &documentsFolder)
{
    if (documentsFolder.isEmpty())
        return {};
    return readListing(photoFolder(documentsFolder)).names;
}

QStringList listPhotoFolder(const QString &documentsFolder)
{
    KeptListing &kept = keptListing();
    if (documentsFolder.isEmpty())
        return {};
    const QByteArray folder = photoFolder(documentsFolder);
    struct stat info;
    if (::stat(folder.constData(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        kept.valid = false;
        return {};
    }
    const FolderStamp stamp(info);
    if (kept.stillHolds(folder, stamp))
        return kept.listing.names;
    // The stamp is taken before the folder is read: a change made while it is read shows as
    // another stamp next time.
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    kept.listing = readListing(folder);
    kept.folder = folder;
    kept.stamp = stamp;
    kept.valid = stamp.settledBy(now);
    return kept.listing.names;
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
