#include "app/PrefsFile.h"

#include "app/PrefsLock.h"
#include "app/PrefsSaving.h"
#include "game/Game.h"
#include "platform/Ports.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <optional>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// How many names a refused file may be kept under before we give up keeping it.
constexpr int kRejectedNames = 20;
// How many links are followed from the file's name before it counts as a loop.
constexpr int kMostLinks = 40;

// The files this run must not write over, by the path of the preferences file.
QSet<QString> &keptFiles()
{
    static QSet<QString> files;
    return files;
}

QString prefsPath(Platform &platform)
{
    const QString folder = platform.folders.preferencesFolder();
    return folder.isEmpty() ? QString() : QDir(folder).filePath(kThePrefName);
}

// What stands under the file's name once links are followed.
struct Place {
    enum Kind { Absent, Regular, Other } kind;
    // Where the bytes live or will live: the name itself, or where its links finally lead.
    QString path;
};

bool lstatOf(const QString &path, struct stat &info)
{
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

// The file's folder with its links resolved, and its name; the path as it is when the folder
// cannot be found.
QString withRealFolder(const QString &path)
{
    const QFileInfo file(path);
    char *folder = ::realpath(QFile::encodeName(file.path()).constData(), nullptr);
    if (!folder)
        return path;
    const QString real = QFile::decodeName(folder) + QLatin1Char('/') + file.fileName();
    std::free(folder);
    return real;
}

Place placeOf(const QString &path)
{
    QString current = path;
    for (int links = 0; links <= kMostLinks; ++links) {
        struct stat info {};
        if (!lstatOf(current, info)) {
            if (errno != ENOENT && errno != ENOTDIR)
                return {Place::Other, path};
            return {Place::Absent, current == path ? path : withRealFolder(current)};
        }
        if (S_ISREG(info.st_mode))
            return {Place::Regular, current == path ? path : withRealFolder(current)};
        if (!S_ISLNK(info.st_mode))
            return {Place::Other, path};
        // A link counts for what it finally leads to.
        char target[PATH_MAX];
        const ssize_t size = ::readlink(QFile::encodeName(current).constData(), target, sizeof target);
        if (size <= 0 || size >= ssize_t(sizeof target))
            return {Place::Other, path};
        const QString next = QFile::decodeName(QByteArray(target, size));
        current = QDir::isAbsolutePath(next) ? next : QFileInfo(current).path() + QLatin1Char('/') + next;
    }
    return {Place::Other, path};  // a loop of links
}

// The save writes the new record under "<name>.saving-XXXXXX" beside the file (six letters or
// digits) and renames it over the file. A save that was killed in between leaves that file
// behind: only regular files of exactly that form are leftovers, so no file of the player's is
// ever taken for one.
const QString kSavingInfix = QStringLiteral(".saving-");

// The lock beside the file that two copies of the game take in turn to save.
const QString kLockSuffix = QStringLiteral(".lock");

bool isStaleSaveName(const QString &candidate, const QString &fileName)
{
    const QString prefix = fileName + kSavingInfix;
    if (candidate.size() != prefix.size() + 6 || !candidate.startsWith(prefix))
        return false;
    for (qsizetype i = prefix.size(); i < candidate.size(); ++i) {
        const char16_t c = candidate[i].unicode();
        const bool letterOrDigit = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
        if (!letterOrDigit)
            return false;
    }
    return true;
}

// Removes the leftovers of the file at path from its own folder, the preferences folder. The
// saves of a file that a link leads to are made beside that file, in a folder of the player's
// (a dotfiles folder): nothing is ever removed there.
//
// A copy of the game that is saving holds the lock for as long as its new file has that form, so
// they are removed only while this copy holds the lock. When another copy holds it, they stay
// for a later start (its save may be the one of them still being written).
void removeStaleSaves(const QString &path)
{
    const QFileInfo file(path);
    const QDir folder = file.dir();
    const QString fileName = file.fileName();
    const auto isStale = [&](const QString &name) {
        struct stat info {};
        return isStaleSaveName(name, fileName) && lstatOf(folder.filePath(name), info) && S_ISREG(info.st_mode);
    };
    QStringList names = folder.entryList({fileName + kSavingInfix + QStringLiteral("??????")},
                                         QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    names.removeIf([&](const QString &name) { return !isStale(name); });
    if (names.isEmpty())
        return;  // the lock is not even looked at
    const PrefsLock lock(path + kLockSuffix);
    if (!lock.isLocked())
        return;
    for (const QString &name : std::as_const(names))
        if (isStale(name))
            ::unlink(QFile::encodeName(folder.filePath(name)).constData());
}

// Vanished: gone since it was looked at, or no longer a regular file.
enum class ReadResult { Read, Unreadable, Vanished };

// Which file stood under a name and what it held when it was read: another save puts a new
// file in its place, and another program may write into it.
struct Seen {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec changed {};
    timespec modified {};
    mode_t permissions = 0;
    QByteArray image;  // the first bytes read, up to the record's size

    static Seen of(const struct stat &info)
    {
        return {true, info.st_dev, info.st_ino, info.st_size, info.st_ctim, info.st_mtim, info.st_mode & 0777, {}};
    }
    // The same file, unchanged as far as its times tell.
    bool sameAs(const Seen &other) const
    {
        const auto same = [](const timespec &a, const timespec &b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; };
        if (!exists || !other.exists)
            return exists == other.exists;
        return device == other.device && inode == other.inode && size == other.size &&
               same(changed, other.changed) && same(modified, other.modified);
    }
};

// Reads up to the record's size from the start of a regular file, without ever waiting on
// something that is not one (it may have been swapped since it was looked at). seen tells
// which file was read.
ReadResult readRecord(const QString &path, QByteArray &image, Seen *seen = nullptr)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? ReadResult::Vanished : ReadResult::Unreadable;
    ReadResult result = ReadResult::Read;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        result = ReadResult::Vanished;
    } else {
        if (seen)
            *seen = Seen::of(info);
        image.resize(ThePrefsStruct::kImageSize);
        qsizetype got = 0;
        while (got < image.size()) {
            const ssize_t n = ::read(fd, image.data() + got, size_t(image.size() - got));
            if (n > 0) {
                got += n;
            } else if (n == 0) {
                break;
            } else if (errno != EINTR) {
                result = ReadResult::Unreadable;
                break;
            }
        }
        image.truncate(got);
    }
    ::close(fd);
    return result;
}

// Whether the file under path (which holds no link) is still the one read, as it was read: not
// another save's put in its place, and not written into since (times are kept coarsely, so its
// bytes are compared too).
bool stillAsSeen(const QString &path, const Seen &seen)
{
    struct stat info {};
    if (!lstatOf(path, info))
        return !seen.exists && errno == ENOENT;
    if (!seen.exists || !Seen::of(info).sameAs(seen))
        return false;
    QByteArray image;
    Seen now;
    return readRecord(path, image, &now) == ReadResult::Read && now.sameAs(seen) && image == seen.image;
}

// Moves a refused file aside, beside itself: a rename keeps its bytes whatever its
// permissions. An older copy (a regular file) is replaced; anything else under a name is
// passed over for the next. False when it could not be moved.
bool keepAside(const QString &path)
{
    const QFileInfo file(path);
    const QByteArray from = QFile::encodeName(path);
    for (const QString &name : rejectedPrefsNames(file.fileName())) {
        const QString aside = file.dir().filePath(name);
        struct stat info {};
        if (lstatOf(aside, info) && !S_ISREG(info.st_mode))
            continue;
        return ::rename(from.constData(), QFile::encodeName(aside).constData()) == 0;
    }
    return false;
}

// Writes all of bytes, a piece at a time if the disk takes less at once. False when a write
// fails (a full disk, an I/O error) or takes nothing.
bool writeWhole(const PrefsSaveCalls &calls, int fd, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = calls.write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n > 0)
            done += n;
        else if (n == 0 || errno != EINTR)
            return false;
    }
    return true;
}

// How many times a save reads and merges the file when other saves keep landing before its own
// is in place (or its new file keeps being removed); then it gives up rather than write over
// what it has not read.
constexpr int kMostMerges = 4;

// The counters on the disk plus what mine added to them since they were `since` (a reset counts
// as taking away), within the range the record accepts.
PrefsCounters addCounters(const PrefsCounters &onDisk, const PrefsCounters &mine, const PrefsCounters &since)
{
    const auto sum = [](int32_t disk, int32_t own, int32_t base) {
        return int32_t(std::clamp(qint64(disk) + own - base, qint64(0), qint64(ThePrefsStruct::kCounterMax)));
    };
    return {sum(onDisk.programstarts, mine.programstarts, since.programstarts),
            sum(onDisk.totalgames, mine.totalgames, since.totalgames),
            sum(onDisk.totalwins, mine.totalwins, since.totalwins),
            sum(onDisk.totallosses, mine.totallosses, since.totallosses)};
}

// A record the player made read-only is left as it is: one nobody may write (root included,
// who may write anything), or one this user may not write.
bool isReadOnly(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    if (::stat(name.constData(), &info) != 0)
        return false;
    if ((info.st_mode & 0222) == 0)
        return true;
    if (::faccessat(AT_FDCWD, name.constData(), W_OK, AT_EACCESS) == 0)
        return false;
    return errno == EACCES || errno == EPERM || errno == EROFS;
}

// Reads the file at path (which holds no link) for the save: record takes the file's counters
// plus what this copy added since it last read or wrote them, and seen which file that was.
// Something in the file's place that is not a record of this format is kept aside first; false
// when it cannot be, and must not be written over.
bool mergeWithFile(const std::optional<PrefsCounters> &base, const QString &path, ThePrefsStruct &record, Seen &seen)
{
    seen = Seen{};
    QByteArray image;
    ThePrefsStruct onDisk;
    const ReadResult read = readRecord(path, image, &seen);
    seen.image = image;
    if (read == ReadResult::Read && onDisk.setStringValue(image) && onDisk.prefsversion == ThePrefsStruct::kFormatMark) {
        // What other copies have added since this one last read or wrote the file stays.
        if (base)
            record.setCounters(addCounters(onDisk.counters(), record.counters(), *base));
        return true;
    }
    seen = Seen{};
    // Not a record of the game's (another program's, a player's): it is never written over
    // unless it is kept aside.
    return read == ReadResult::Vanished || keepAside(path);
}

// The new record, written beside the file under "<name>.saving-XXXXXX" and removed unless it
// is put in the file's place.
class SavingFile {
public:
    // mode: the permissions of the file it replaces, taken from the file itself (what Qt reports
    // mixes in what this user may do); none for a new record, which is made as every new file of
    // the player's (0644, less what the player's umask takes away): written by its owner only.
    SavingFile(const QString &beside, std::optional<mode_t> mode)
    {
        static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
        for (int tries = 0; tries < 100 && m_fd < 0; ++tries) {
            QByteArray suffix(6, '\0');
            for (char &c : suffix)
                c = kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters - 1))];
            m_name = QFile::encodeName(beside + kSavingInfix) + suffix;
            m_fd = ::open(m_name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode ? 0600 : 0644);
            if (m_fd < 0 && errno != EEXIST)
                break;
        }
        if (m_fd >= 0 && mode)
            ::fchmod(m_fd, *mode);
    }
    ~SavingFile()
    {
        close();
        if (m_made && !m_kept)
            ::unlink(m_name.constData());
    }
    SavingFile(const SavingFile &) = delete;
    SavingFile &operator=(const SavingFile &) = delete;

    bool isOpen() const { return m_fd >= 0; }
    int handle() const { return m_fd; }
    const QByteArray &name() const { return m_name; }
    void close()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_made = m_made || m_fd >= 0;
        m_fd = -1;
    }
    void keep() { m_kept = true; }
    // Gone from under its name (removed by another program): nothing of ours is left to remove.
    void lose() { m_kept = true; }

private:
    QByteArray m_name;
    int m_fd = -1;
    bool m_made = false;
    bool m_kept = false;
};

} // namespace

PrefsSaveCalls &prefsSaveCalls()
{
    static PrefsSaveCalls calls{::write, ::fsync, ::rename, [](int milliseconds) { QThread::msleep(milliseconds); },
                                PrefsLock::monotonicMs};
    return calls;
}

QStringList rejectedPrefsNames(const QString &fileName)
{
    QStringList names{fileName + QStringLiteral(".rejected")};
    for (int i = 2; i <= kRejectedNames; ++i)
        names.append(fileName + QStringLiteral(".rejected.%1").arg(i));
    return names;
}

bool prefsFileIsKept(Platform &platform)
{
    const QString path = prefsPath(platform);
    return !path.isEmpty() && keptFiles().contains(path);
}

QString prefsLockPath(const QString &path) { return path + kLockSuffix; }

PrefsSaveOutcome writePrefsRecord(const PrefsSaveJob &job)
{
    const PrefsSaveCalls &calls = prefsSaveCalls();
    const Place place = placeOf(job.path);
    if (place.kind == Place::Other || (place.kind == Place::Regular && isReadOnly(place.path)))
        return {};
    const QByteArray target = QFile::encodeName(place.path);
    for (int merges = 1;; ++merges) {
        ThePrefsStruct record = job.record;
        Seen seen;
        if (!mergeWithFile(job.base, place.path, record, seen))
            return {};
        // place.path holds no link, so the new file replaces exactly the file that was there: the
        // whole record is written beside it, flushed to the disk, then renamed over it. A disk that
        // is full, failing or read-only stops the save before the rename, so the old file stays
        // whole; the new one is removed with this object.
        SavingFile file(place.path, seen.exists ? std::optional<mode_t>(seen.permissions) : std::nullopt);
        if (!file.isOpen())
            return {};
        const bool written = writeWhole(calls, file.handle(), record.StringValue()) && calls.fsync(file.handle()) == 0;
        file.close();
        if (!written)
            return {};
        // Another save may have put its record in place meanwhile (one that went on without the
        // lock, or an older copy's): that record is read and merged again, never replaced unread.
        if (!stillAsSeen(place.path, seen)) {
            if (merges < kMostMerges)
                continue;
            return {};
        }
        if (calls.rename(file.name().constData(), target.constData()) != 0) {
            // The new file was removed before it was put in place (by another program, or by an
            // older copy of the game that cleared such files without the lock): it is written
            // again.
            if (errno == ENOENT && merges < kMostMerges) {
                file.lose();
                continue;
            }
            return {};
        }
        file.keep();  // it is the record now
        return {true, record.counters()};
    }
}

void applyPrefsSave(Game &game, Platform &platform, const PrefsSaveJob &job, const PrefsSaveOutcome &outcome)
{
    if (!outcome.written) {
        platform.alert.beep();
        return;
    }
    // The counts the merge added (the other copies' since this one last read or wrote the
    // file) join those of the record in memory, which may have gone on meanwhile.
    const PrefsCounters before = game.ps.counters();
    const PrefsCounters after = addCounters(outcome.counters, before, job.record.counters());
    game.psCountersOnDisk = outcome.counters;
    if (after != before) {
        game.ps.setCounters(after);
        game.window().repaintLater(Area::ScoreArea);
    }
}

bool savetheprefs(Game &game, Platform &platform)
{
    const QString path = prefsPath(platform);
    if (path.isEmpty() || keptFiles().contains(path)) {
        platform.alert.beep();
        return false;
    }
    // A save already waiting for another copy's lock writes the latest record once it has it.
    if (prefsSaveIsPending(game)) {
        saveAgainLater(game);
        return true;
    }
    QDir().mkpath(QFileInfo(path).path());  // when this fails, so does the open below
    const PrefsSaveJob job{path, game.ps, game.psCountersOnDisk};
    // Another copy of the game saving at the same moment holds the lock until its record is in
    // place. Its save may take long (a slow disk, a copy stopped in its save): this one is then
    // finished by a thread of its own once that copy is done, and nothing here waits for it.
    // Where no copy can hold a lock (what stands in its place is not ours to remove), the save
    // goes on without it.
    const PrefsLock lock(prefsLockPath(path));
    if (lock.state() == PrefsLock::State::Busy) {
        saveLater(game, platform, job);
        return true;
    }
    const PrefsSaveOutcome outcome = writePrefsRecord(job);
    applyPrefsSave(game, platform, job, outcome);
    return outcome.written;
}

void savetheprefsSoon(Game &game, Platform &platform)
{
    const QString path = prefsPath(platform);
    if (path.isEmpty() || keptFiles().contains(path)) {
        platform.alert.beep();
        return;
    }
    if (prefsSaveIsPending(game)) {
        saveAgainLater(game);
        return;
    }
    QDir().mkpath(QFileInfo(path).path());
    saveLater(game, platform, {path, game.ps, game.psCountersOnDisk});
}

bool gettheprefs(Game &game, Platform &platform)
{
    // After a failed load this copy counts from nothing: every count it then saves is its own.
    const auto failed = [&game] {
        game.psCountersOnDisk = PrefsCounters{};
        game.inittheprefs();
        return false;
    };
    try {
        game.inittheprefs();
        const QString path = prefsPath(platform);
        if (path.isEmpty())
            return failed();
        removeStaleSaves(path);
        const Place place = placeOf(path);
        if (place.kind != Place::Regular)
            return failed();  // nothing there, or something the save leaves alone as well

        // A file that cannot be kept aside is never written over in this run: one alert, and
        // the game goes on with the defaults.
        const auto refuse = [&](bool alerted) {
            if (!keepAside(place.path)) {
                keptFiles().insert(path);
                if (!alerted)
                    platform.alert.beep();
            }
            return failed();
        };
        QByteArray image;
        switch (readRecord(place.path, image)) {
        case ReadResult::Vanished: return failed();
        case ReadResult::Unreadable: return refuse(false);
        case ReadResult::Read: break;
        }
        // A file shorter than the record is refused whole.
        if (!game.ps.setStringValue(image))
            return refuse(false);
        if (game.checktheprefs()) {  // a record that fails has its defaults and has beeped
            game.psCountersOnDisk = game.ps.counters();
            return true;
        }
        return refuse(true);
    } catch (...) {
        return failed();  // a failure while setting these defaults goes on to the caller
    }
}
