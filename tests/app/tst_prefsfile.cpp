// The preferences file under hostile conditions: a file that cannot be read, a refused file
// whose usual spare name is taken or that cannot be kept aside at all, something other than a
// file in its place, a link made by a dotfile manager, and the leftovers of an interrupted save.
// The player's record is never written over unless it was kept aside first.

#include "app/PrefsFile.h"
#include "support/TestFiles.h"
#include "support/UnprivilegedRun.h"
#include "app/StartUp.h"
#include "support/WindowFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <algorithm>
#include <cerrno>
#include <csignal>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace testfiles;

namespace {

QByteArray refusedRecord()
{
    QByteArray record = playersRecord();
    record[5] = 5;  // maxguesses 5
    return record;
}

// What stands under a name, as far as this game could change it.
struct Entry {
    bool exists = false;
    mode_t mode = 0;
    dev_t rdev = 0;
    QString linkTarget;
    QByteArray bytes;  // of a regular file
    bool operator==(const Entry &) const = default;
};

Entry entryAt(const QString &path)
{
    Entry e;
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return e;
    e.exists = true;
    e.mode = info.st_mode;
    e.rdev = info.st_rdev;
    if (S_ISLNK(info.st_mode))
        e.linkTarget = QFile::symLinkTarget(path);
    if (S_ISREG(info.st_mode))
        e.bytes = readFile(path);
    return e;
}

bool makeFifo(const QString &path) { return ::mkfifo(QFile::encodeName(path).constData(), 0644) == 0; }

// A character device that behaves like /dev/null, made in the test's own folder so that a save
// that wrongly replaced it could harm nothing else. Needs root.
bool makeDevice(const QString &path)
{
    return ::mknod(QFile::encodeName(path).constData(), S_IFCHR | 0644, makedev(1, 3)) == 0;
}

bool makeLink(const QString &target, const QString &path) { return QFile::link(target, path); }

QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// The player's umask while this lives; the test's own comes back however the test ends.
class PlayersUmask {
public:
    explicit PlayersUmask(mode_t players) : m_own(::umask(players)) {}
    ~PlayersUmask() { ::umask(m_own); }
    PlayersUmask(const PlayersUmask &) = delete;
    PlayersUmask &operator=(const PlayersUmask &) = delete;

private:
    mode_t m_own;
};

// Restores a folder's permissions when the test ends, so that its temporary folder can go.
struct FolderMode {
    QString path;
    ~FolderMode() { ::chmod(QFile::encodeName(path).constData(), 0755); }
};

// The save's disk failing at one step while this lives: "write" fails every write with error,
// "part" takes the first 4,096 bytes and then fails, "fsync" fails the flush to the disk,
// "rename" fails putting the new file in place. "size limit" is a real failure rather than a
// stand-in: the process may write no file beyond 1,000 bytes (as under a quota), so the real
// write stops short.
class FailingDisk {
public:
    FailingDisk(const QString &step, int error) : m_saved(prefsSaveCalls())
    {
        s_error = error;
        s_room = step == QLatin1String("part") ? 4096 : 0;
        PrefsSaveCalls &calls = prefsSaveCalls();
        if (step == QLatin1String("write") || step == QLatin1String("part"))
            calls.write = &FailingDisk::write;
        else if (step == QLatin1String("fsync"))
            calls.fsync = [](int) { return fail(); };
        else if (step == QLatin1String("rename"))
            calls.rename = [](const char *, const char *) { return fail(); };
        else if (step == QLatin1String("size limit"))
            limitFileSize();
    }
    ~FailingDisk()
    {
        prefsSaveCalls() = m_saved;
        if (m_limited) {
            ::setrlimit(RLIMIT_FSIZE, &m_limit);
            std::signal(SIGXFSZ, m_signal);
        }
    }

private:
    static int fail()
    {
        errno = s_error;
        return -1;
    }
    static ssize_t write(int fd, const void *bytes, size_t size)
    {
        if (s_room <= 0)
            return fail();
        const ssize_t n = ::write(fd, bytes, std::min(size, size_t(s_room)));
        s_room -= n > 0 ? n : 0;
        return n;
    }
    void limitFileSize()
    {
        QVERIFY(::getrlimit(RLIMIT_FSIZE, &m_limit) == 0);
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = m_limit;
        small.rlim_cur = 1000;
        QVERIFY(::setrlimit(RLIMIT_FSIZE, &small) == 0);
        m_limited = true;
    }

    static inline int s_error = 0;
    static inline qsizetype s_room = 0;
    PrefsSaveCalls m_saved;
    bool m_limited = false;
    rlimit m_limit {};
    void (*m_signal)(int) = SIG_DFL;
};

} // namespace

class TestPrefsFile : public QObject {
    Q_OBJECT

private slots:
    // Moving a file aside is a rename: it needs no reading, so even a file that cannot be read
    // keeps its bytes. (Root reads every file: as root these run as an unprivileged user.)
    void anUnreadableFileIsMovedAsideBeforeTheDefaultsAreWritten_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("write only (200)") << 0200;
        QTest::newRow("no permissions (000)") << 0000;
    }
    void anUnreadableFileIsMovedAsideBeforeTheDefaultsAreWritten()
    {
        if (unprivileged::ranAsUnprivilegedUser())
            return;
        QFETCH(int, mode);
        WindowFixture f;
        const QByteArray record = playersRecord();
        QVERIFY(writeFile(f.prefsPath(), record));
        QCOMPARE(::chmod(QFile::encodeName(f.prefsPath()).constData(), mode_t(mode)), 0);
        f.start();
        QCOMPARE(f.log.count(QStringLiteral("beep")), 0);
        QVERIFY(QFile::setPermissions(f.rejectedPath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        QCOMPARE(readFile(f.rejectedPath()), record);
        QCOMPARE(recordIn(f.prefsPath()).totalgames, 0);  // a new, readable file with the defaults
        QCOMPARE(f.window->ps.programstarts, 1);
    }

    void aRefusedFileIsKeptUnderTheFirstFreeName_data()
    {
        QTest::addColumn<QString>("inTheWay");  // what stands at "Quillgrove3Prefs.rejected"
        QTest::addColumn<QString>("keptAs");
        QTest::newRow("nothing") << "" << "Quillgrove3Prefs.rejected";
        QTest::newRow("an older copy is replaced") << "file" << "Quillgrove3Prefs.rejected";
        QTest::newRow("a folder") << "folder" << "Quillgrove3Prefs.rejected.2";
        QTest::newRow("a folder, and one at the next name") << "two folders" << "Quillgrove3Prefs.rejected.3";
        QTest::newRow("a link") << "link" << "Quillgrove3Prefs.rejected.2";
        QTest::newRow("a pipe") << "pipe" << "Quillgrove3Prefs.rejected.2";
    }
    void aRefusedFileIsKeptUnderTheFirstFreeName()
    {
        QFETCH(QString, inTheWay);
        QFETCH(QString, keptAs);
        WindowFixture f;
        const QByteArray record = refusedRecord();
        QVERIFY(writeFile(f.prefsPath(), record));
        const QString rejected = f.rejectedPath();
        const QString elsewhere = QDir(f.home.path()).filePath(QStringLiteral("elsewhere"));
        QVERIFY(writeFile(elsewhere, "not the game's"));
        if (inTheWay == QLatin1String("file"))
            QVERIFY(writeFile(rejected, "an older copy"));
        if (inTheWay.endsWith(QLatin1String("folders")) || inTheWay == QLatin1String("folder"))
            QVERIFY(QDir().mkpath(rejected));
        if (inTheWay == QLatin1String("two folders"))
            QVERIFY(QDir().mkpath(rejected + QStringLiteral(".2")));
        if (inTheWay == QLatin1String("link"))
            QVERIFY(makeLink(elsewhere, rejected));
        if (inTheWay == QLatin1String("pipe"))
            QVERIFY(makeFifo(rejected));
        const Entry obstacle = entryAt(rejected);

        f.start();
        QCOMPARE(f.log.count(QStringLiteral("beep")), 1);  // the check's
        QCOMPARE(readFile(QDir(f.platform.preferences).filePath(keptAs)), record);
        if (keptAs != kRejectedPrefsName)
            QCOMPARE(entryAt(rejected), obstacle);
        QCOMPARE(readFile(elsewhere), QByteArray("not the game's"));
        QCOMPARE(recordIn(f.prefsPath()).totalgames, 0);
        QCOMPARE(recordIn(f.prefsPath()).maxguesses, 6);
    }

    // When a refused file cannot be moved aside, nothing in this run writes over it: not the
    // write-back at start, not a save from a dialog, not the save at Close.
    void aFileThatCannotBeKeptAsideIsNeverWrittenOver_data()
    {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<bool>("readOnlyFolder");
        QTest::newRow("failing the check, every spare name taken") << refusedRecord() << false;
        QTest::newRow("too short, every spare name taken") << playersRecord().left(6000) << false;
        QTest::newRow("unreadable, in a folder that cannot be written") << playersRecord() << true;
    }
    void aFileThatCannotBeKeptAsideIsNeverWrittenOver()
    {
        QFETCH(QByteArray, record);
        QFETCH(bool, readOnlyFolder);
        // Root reads every file and writes in every folder.
        if (readOnlyFolder && unprivileged::ranAsUnprivilegedUser())
            return;
        WindowFixture f;
        QVERIFY(writeFile(f.prefsPath(), record));
        FolderMode restore{f.platform.preferences};
        if (readOnlyFolder) {
            QCOMPARE(::chmod(QFile::encodeName(f.prefsPath()).constData(), 0200), 0);
            QCOMPARE(::chmod(QFile::encodeName(f.platform.preferences).constData(), 0500), 0);
        } else {
            for (const QString &name : rejectedPrefsNames(kThePrefName))
                QVERIFY(QDir().mkpath(QDir(f.platform.preferences).filePath(name)));
        }
        const Entry before = entryAt(f.prefsPath());
        f.window->show();
        f.start();
        QCOMPARE(f.log.count(QStringLiteral("beep")), 1);
        QVERIFY(prefsFileIsKept(f.platform.ports()));
        QCOMPARE(entryAt(f.prefsPath()), before);
        // The game plays on with the defaults, its start counted.
        QCOMPARE(f.window->ps.maxguesses, 6);
        QCOMPARE(f.window->ps.programstarts, 1);

        f.window->ps.totalgames = 3;
        QVERIFY(!savetheprefs(*f.window, f.platform.ports()));
        QCOMPARE(f.log.count(QStringLiteral("beep")), 2);
        f.window->close();
        QCOMPARE(f.log.entries().last(), QStringLiteral("quit 0"));
        QCOMPARE(entryAt(f.prefsPath()), before);
        QCOMPARE(filesIn(f.platform.preferences).size(), readOnlyFolder ? 1 : rejectedPrefsNames(kThePrefName).size() + 1);
    }

    // The save writes only where a regular file or nothing stands once links are followed;
    // anything else is left as it is, and the load never opens it (a pipe would hang it).
    void somethingElseInItsPlaceIsLeftAlone_data()
    {
        QTest::addColumn<QString>("what");
        QTest::newRow("a folder") << "folder";
        QTest::newRow("a pipe") << "pipe";
        QTest::newRow("a device") << "device";
        QTest::newRow("a link to a folder") << "link to folder";
        QTest::newRow("a link to a pipe") << "link to pipe";
        QTest::newRow("a link to a device") << "link to device";
        QTest::newRow("a link to a link to a device") << "link to link to device";
        QTest::newRow("a link into a missing folder") << "link into missing folder";
        QTest::newRow("a link to itself") << "link to itself";
    }
    void somethingElseInItsPlaceIsLeftAlone()
    {
        QFETCH(QString, what);
        WindowFixture f;
        const QDir home(f.home.path());
        QVERIFY(QDir().mkpath(f.platform.preferences));
        const QString prefs = f.prefsPath();
        const QString target = home.filePath(QStringLiteral("target"));
        // Root can make a device of its own; other users cannot write beside /dev/null.
        QString device = home.filePath(QStringLiteral("device"));
        if (what.endsWith(QLatin1String("device")) && !makeDevice(device)) {
            if (what == QLatin1String("device"))
                QSKIP("only root can make a device");
            device = QStringLiteral("/dev/null");
        }
        if (what == QLatin1String("folder"))
            QVERIFY(QDir().mkpath(prefs));
        else if (what == QLatin1String("pipe"))
            QVERIFY(makeFifo(prefs));
        else if (what == QLatin1String("device"))
            QVERIFY(QFile::rename(device, prefs));
        else if (what == QLatin1String("link to folder"))
            QVERIFY(QDir().mkpath(target) && makeLink(target, prefs));
        else if (what == QLatin1String("link to pipe"))
            QVERIFY(makeFifo(target) && makeLink(target, prefs));
        else if (what == QLatin1String("link to device"))
            QVERIFY(makeLink(device, prefs));
        else if (what == QLatin1String("link to link to device"))
            QVERIFY(makeLink(device, target) && makeLink(target, prefs));
        else if (what == QLatin1String("link into missing folder"))
            QVERIFY(makeLink(home.filePath(QStringLiteral("unmounted/target")), prefs));
        else if (what == QLatin1String("link to itself"))
            QVERIFY(makeLink(prefs, prefs));
        const Entry before = entryAt(prefs);
        const Entry targetBefore = entryAt(target);
        const Entry deviceBefore = entryAt(device);

        f.window->show();
        f.start();
        // The write-back after the failed load beeps, and the start once more.
        QCOMPARE(f.log.count(QStringLiteral("beep")), 2);
        QCOMPARE(f.window->ps.maxguesses, 6);
        QVERIFY(!prefsFileIsKept(f.platform.ports()));
        f.window->close();
        QCOMPARE(f.log.count(QStringLiteral("beep")), 3);
        QCOMPARE(f.log.entries().last(), QStringLiteral("quit 0"));

        QCOMPARE(entryAt(prefs), before);
        QCOMPARE(entryAt(target), targetBefore);
        QCOMPARE(entryAt(device), deviceBefore);
        QCOMPARE(filesIn(f.platform.preferences), QStringList{kThePrefName});
    }

    // Dotfile managers keep the file elsewhere and leave a link in its place: the file it leads
    // to is replaced whole, and the link stays a link.
    void aLinkToAFileKeepsWorking_data()
    {
        QTest::addColumn<bool>("relative");
        QTest::addColumn<bool>("twoLinks");
        QTest::newRow("absolute link") << false << false;
        QTest::newRow("relative link") << true << false;
        QTest::newRow("a link to a link") << false << true;
    }
    void aLinkToAFileKeepsWorking()
    {
        QFETCH(bool, relative);
        QFETCH(bool, twoLinks);
        WindowFixture f;
        const QString dotfiles = QDir(f.home.path()).filePath(QStringLiteral("dotfiles"));
        const QString stored = QDir(dotfiles).filePath(QStringLiteral("quillgrove.prefs"));
        QVERIFY(writeFile(stored, playersRecord()));
        QVERIFY(QDir().mkpath(f.platform.preferences));
        QString linkTo = relative ? QStringLiteral("../dotfiles/quillgrove.prefs") : stored;
        if (twoLinks) {
            const QString middle = QDir(f.home.path()).filePath(QStringLiteral("middle"));
            QVERIFY(makeLink(stored, middle));
            linkTo = middle;
        }
        QVERIFY(makeLink(linkTo, f.prefsPath()));

        f.start();
        QCOMPARE(f.log.count(QStringLiteral("beep")), 0);
        QCOMPARE(f.window->ps.totalgames, 41);
        QCOMPARE(f.window->ps.programstarts, 42);
        f.window->ps.totalwins = 31;
        QVERIFY(savetheprefs(*f.window, f.platform.ports()));
        QCOMPARE(QFile::symLinkTarget(f.prefsPath()), twoLinks ? QDir(f.home.path()).filePath("middle") : stored);
        QCOMPARE(readFile(stored), f.window->ps.StringValue());
        QCOMPARE(recordIn(stored).programstarts, 42);
        // Nothing is left behind, beside the link or beside the file.
        QCOMPARE(filesIn(f.platform.preferences), QStringList{kThePrefName});
        QCOMPARE(filesIn(dotfiles), QStringList{QStringLiteral("quillgrove.prefs")});
    }

    // A link whose file is missing (the first start with a new dotfile) gets its file made.
    void aLinkToAMissingFileCreatesIt()
    {
        WindowFixture f;
        const QString dotfiles = QDir(f.home.path()).filePath(QStringLiteral("dotfiles"));
        const QString stored = QDir(dotfiles).filePath(kThePrefName);
        QVERIFY(QDir().mkpath(dotfiles));
        QVERIFY(QDir().mkpath(f.platform.preferences));
        QVERIFY(makeLink(stored, f.prefsPath()));
        f.start();
        QCOMPARE(f.log.count(QStringLiteral("beep")), 0);
        QCOMPARE(QFile::symLinkTarget(f.prefsPath()), stored);
        QCOMPARE(recordIn(stored).prefsversion, 300);
    }

    void aRefusedFileBehindALinkIsKeptAsideBesideIt()
    {
        WindowFixture f;
        const QString dotfiles = QDir(f.home.path()).filePath(QStringLiteral("dotfiles"));
        const QString stored = QDir(dotfiles).filePath(kThePrefName);
        const QByteArray record = refusedRecord();
        QVERIFY(writeFile(stored, record));
        QVERIFY(QDir().mkpath(f.platform.preferences));
        QVERIFY(makeLink(stored, f.prefsPath()));
        f.start();
        QCOMPARE(f.log.count(QStringLiteral("beep")), 1);
        QCOMPARE(readFile(QDir(dotfiles).filePath(kRejectedPrefsName)), record);
        QCOMPARE(QFile::symLinkTarget(f.prefsPath()), stored);
        QCOMPARE(recordIn(stored).totalgames, 0);
        QCOMPARE(recordIn(stored).maxguesses, 6);
    }

    // A new record is made as every new file of the player's: 0644 less what the player's umask
    // takes away, and never writable by others whatever the umask. A record whose permissions
    // the player chose keeps them through every save (behind a link, the file it leads to keeps
    // them).
    void theRecordsPermissions_data()
    {
        QTest::addColumn<int>("mode");  // the player's record's, or -1 for none yet
        QTest::addColumn<bool>("link");
        QTest::addColumn<int>("playersUmask");
        QTest::addColumn<int>("expected");
        QTest::newRow("a new record, umask 022") << -1 << false << 0022 << 0644;
        QTest::newRow("a new record, umask 077") << -1 << false << 0077 << 0600;
        QTest::newRow("a new record, umask 027") << -1 << false << 0027 << 0640;
        QTest::newRow("a new record, umask 000") << -1 << false << 0000 << 0644;
        QTest::newRow("a new record behind a link, umask 077") << -1 << true << 0077 << 0600;
        QTest::newRow("600") << 0600 << false << 0000 << 0600;
        QTest::newRow("640") << 0640 << false << 0000 << 0640;
        QTest::newRow("664, umask 077") << 0664 << false << 0077 << 0664;
        QTest::newRow("600 behind a link") << 0600 << true << 0000 << 0600;
    }
    void theRecordsPermissions()
    {
        QFETCH(int, mode);
        QFETCH(bool, link);
        QFETCH(int, playersUmask);
        QFETCH(int, expected);
        WindowFixture f;
        const QString stored =
            link ? QDir(f.home.path()).filePath(QStringLiteral("dotfiles/quillgrove.prefs")) : f.prefsPath();
        QVERIFY(QDir().mkpath(f.platform.preferences));
        QVERIFY(QDir().mkpath(QFileInfo(stored).path()));
        if (link)
            QVERIFY(makeLink(stored, f.prefsPath()));
        if (mode >= 0) {
            QVERIFY(writeFile(stored, playersRecord()));
            QCOMPARE(::chmod(QFile::encodeName(stored).constData(), mode_t(mode)), 0);
        }
        {
            const PlayersUmask players{mode_t(playersUmask)};
            f.start();
            f.window->ps.totalgames = 50;
            QVERIFY(savetheprefs(*f.window, f.platform.ports()));
            f.window->close();
        }
        QCOMPARE(f.log.count(QStringLiteral("beep")), 0);
        QCOMPARE(recordIn(stored).totalgames, 50);
        if (link)
            QCOMPARE(QFile::symLinkTarget(f.prefsPath()), stored);
        struct stat info {};
        QCOMPARE(::lstat(QFile::encodeName(stored).constData(), &info), 0);
        QCOMPARE(QString::number(info.st_mode & 07777, 8), QString::number(expected, 8));
    }

    // A record the player made read-only is left exactly as the player set it: every save beeps
    // and writes nothing, while the game plays on with the record it read. (Run both as root,
    // who may write anything, and as an ordinary user.)
    void aReadOnlyRecordIsLeftAsThePlayerSetIt_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("link");
        QTest::newRow("444") << 0444 << false;
        QTest::newRow("400") << 0400 << false;
        QTest::newRow("555") << 0555 << false;
        QTest::newRow("444 behind a link") << 0444 << true;
    }
    void aReadOnlyRecordIsLeftAsThePlayerSetIt()
    {
        QFETCH(int, mode);
        QFETCH(bool, link);
        unprivileged::ranAsUnprivilegedUser();  // as root, the row runs as "nobody" as well
        WindowFixture f;
        const QString stored =
            link ? QDir(f.home.path()).filePath(QStringLiteral("dotfiles/quillgrove.prefs")) : f.prefsPath();
        QVERIFY(writeFile(stored, playersRecord()));
        QVERIFY(QDir().mkpath(f.platform.preferences));
        if (link)
            QVERIFY(makeLink(stored, f.prefsPath()));
        QCOMPARE(::chmod(QFile::encodeName(stored).constData(), mode_t(mode)), 0);
        const Entry before = entryAt(stored);

        f.window->show();
        f.start();
        QCOMPARE(f.log.count(QStringLiteral("beep")), 0);
        QCOMPARE(f.window->ps.programstarts, 42);
        f.window->ps.totalgames = 50;
        QVERIFY(!savetheprefs(*f.window, f.platform.ports()));
        QCOMPARE(f.log.count(QStringLiteral("beep")), 1);
        f.window->close();
        QCOMPARE(f.log.count(QStringLiteral("beep")), 2);
        QCOMPARE(f.log.entries().last(), QStringLiteral("quit 0"));
        QCOMPARE(entryAt(stored), before);
        if (link)
            QCOMPARE(QFile::symLinkTarget(f.prefsPath()), stored);
        QCOMPARE(filesIn(f.platform.preferences), QStringList{kThePrefName});
        QCOMPARE(filesIn(QFileInfo(stored).path()), QStringList{QFileInfo(stored).fileName()});
    }

    // A save killed between writing its new file and renaming it over the old one leaves
    // "Quillgrove3Prefs.saving-XXXXXX" behind; only such leftovers go, nothing that merely looks
    // alike (a player's own copy of six letters included).
    void staleSavesAreRemovedAtStart_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("removed");
        QTest::newRow("a leftover") << "Quillgrove3Prefs.saving-AbCdEf" << "file" << true;
        QTest::newRow("a leftover with digits") << "Quillgrove3Prefs.saving-x1Y2z3" << "file" << true;
        QTest::newRow("the rejected copy") << "Quillgrove3Prefs.rejected" << "file" << false;
        QTest::newRow("a player's copy of six letters") << "Quillgrove3Prefs.backup" << "file" << false;
        QTest::newRow("five characters") << "Quillgrove3Prefs.saving-AbCdE" << "file" << false;
        QTest::newRow("seven characters") << "Quillgrove3Prefs.saving-AbCdEfG" << "file" << false;
        QTest::newRow("a dash") << "Quillgrove3Prefs.saving-AbC-Ef" << "file" << false;
        QTest::newRow("an accented letter") << "Quillgrove3Prefs.saving-AbCdÉf" << "file" << false;
        QTest::newRow("another case") << "quillgrove3prefs.saving-AbCdEf" << "file" << false;
        QTest::newRow("another file's") << "Quillgrove.saving-AbCdEf" << "file" << false;
        QTest::newRow("a folder") << "Quillgrove3Prefs.saving-AbCdEf" << "folder" << false;
        QTest::newRow("a link") << "Quillgrove3Prefs.saving-AbCdEf" << "link" << false;
        QTest::newRow("a pipe") << "Quillgrove3Prefs.saving-AbCdEf" << "pipe" << false;
    }
    void staleSavesAreRemovedAtStart()
    {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(bool, removed);
        WindowFixture f;
        const QByteArray record = playersRecord();
        QVERIFY(writeFile(f.prefsPath(), record));
        const QString path = QDir(f.platform.preferences).filePath(name);
        const QString elsewhere = QDir(f.home.path()).filePath(QStringLiteral("elsewhere"));
        QVERIFY(writeFile(elsewhere, record));
        if (kind == QLatin1String("file"))
            QVERIFY(writeFile(path, record));
        else if (kind == QLatin1String("folder"))
            QVERIFY(QDir().mkpath(path));
        else if (kind == QLatin1String("link"))
            QVERIFY(makeLink(elsewhere, path));
        else
            QVERIFY(makeFifo(path));
        const Entry before = entryAt(path);
        f.start();
        QCOMPARE(entryAt(path), removed ? Entry() : before);
        QCOMPARE(readFile(elsewhere), record);
        QCOMPARE(readFile(f.prefsPath()), record);  // a good file is read, not written
        QCOMPARE(f.window->ps.programstarts, 42);
    }

    // The clean-up stays in the preferences folder: where a link leads is a folder of the
    // player's, and nothing there is removed, however much it looks like a leftover.
    void staleSavesAreRemovedOnlyInThePreferencesFolder()
    {
        WindowFixture f;
        const QString dotfiles = QDir(f.home.path()).filePath(QStringLiteral("dotfiles"));
        const QStringList inDotfiles{QStringLiteral("notes.txt.saving-QwErTy"), QStringLiteral("quillgrove.prefs"),
                                     QStringLiteral("quillgrove.prefs.saving-QwErTy")};
        for (const QString &name : inDotfiles)
            QVERIFY(writeFile(QDir(dotfiles).filePath(name), playersRecord()));
        QVERIFY(writeFile(QDir(f.platform.preferences).filePath(QStringLiteral("Quillgrove3Prefs.saving-AsDfGh")), "x"));
        QVERIFY(makeLink(QDir(dotfiles).filePath(QStringLiteral("quillgrove.prefs")), f.prefsPath()));
        f.start();
        QCOMPARE(filesIn(dotfiles), inDotfiles);
        QCOMPARE(filesIn(f.platform.preferences), QStringList{kThePrefName});
        QCOMPARE(f.window->ps.programstarts, 42);
    }

    // A disk that is full, failing or read-only: the save beeps once, leaves the record exactly
    // as it was with nothing beside it, and the game goes on; Close ends the game normally.
    void aSaveThatCannotBeWrittenLeavesTheRecordWhole_data() { failingDiskRows(); }
    void aSaveThatCannotBeWrittenLeavesTheRecordWhole()
    {
        QFETCH(QString, failing);
        QFETCH(int, error);
        WindowFixture f;
        const QByteArray record = playersRecord();
        QVERIFY(writeFile(f.prefsPath(), record));
        f.window->show();
        f.start();
        QCOMPARE(f.log.count(QStringLiteral("beep")), 0);
        f.window->ps.totalgames = 50;
        f.window->ps.totalwins = 39;
        {
            FailingDisk disk(failing, error);
            QVERIFY(!savetheprefs(*f.window, f.platform.ports()));
            QCOMPARE(f.log.count(QStringLiteral("beep")), 1);
            QCOMPARE(readFile(f.prefsPath()), record);
            QCOMPARE(filesIn(f.platform.preferences), QStringList{kThePrefName});
            f.window->close();
        }
        QCOMPARE(f.log.count(QStringLiteral("beep")), 2);
        QCOMPARE(f.log.only({"message"}), QStringList());
        QCOMPARE(f.log.entries().last(), QStringLiteral("quit 0"));
        QCOMPARE(readFile(f.prefsPath()), record);
        QCOMPARE(filesIn(f.platform.preferences), QStringList{kThePrefName});
        // In memory the game kept what was played; the next save that works writes it.
        QCOMPARE(f.window->ps.totalgames, 50);
        QVERIFY(savetheprefs(*f.window, f.platform.ports()));
        QCOMPARE(recordIn(f.prefsPath()).totalgames, 50);
    }

    // The first start on a full disk: no record can be made, yet the game starts and plays.
    void theFirstStartOnAFailingDiskPlays_data() { failingDiskRows(); }
    void theFirstStartOnAFailingDiskPlays()
    {
        QFETCH(QString, failing);
        QFETCH(int, error);
        WindowFixture f;
        QVERIFY(QDir().mkpath(f.platform.preferences));
        FailingDisk disk(failing, error);
        f.window->show();
        f.start();
        // The write-back beeps, and the start once more.
        QCOMPARE(f.log.count(QStringLiteral("beep")), 2);
        QCOMPARE(filesIn(f.platform.preferences), QStringList());
        QCOMPARE(f.window->ps.programstarts, 1);
        QVERIFY(!f.window->theword.isEmpty());
        const qint64 letter = Game::letterIndexOf(char32_t(f.window->theword.toUcs4().first()));
        QVERIFY(letter >= 0);
        f.window->doguess(letter + 1);
        QCOMPARE(f.window->letters[std::size_t(letter)], qint64(1));
        f.window->close();
        QCOMPARE(f.log.count(QStringLiteral("beep")), 3);
        QCOMPARE(f.log.only({"message"}), QStringList());
        QCOMPARE(f.log.entries().last(), QStringLiteral("quit 0"));
        QCOMPARE(filesIn(f.platform.preferences), QStringList());
    }

private:
    static void failingDiskRows()
    {
        QTest::addColumn<QString>("failing");  // the step that fails
        QTest::addColumn<int>("error");
        QTest::newRow("write: no space left") << "write" << ENOSPC;
        QTest::newRow("write: part of the record, then no space") << "part" << ENOSPC;
        QTest::newRow("write: I/O error") << "write" << EIO;
        QTest::newRow("write: the file size limit") << "size limit" << EFBIG;
        QTest::newRow("flush to the disk: I/O error") << "fsync" << EIO;
        QTest::newRow("flush to the disk: no space left") << "fsync" << ENOSPC;
        QTest::newRow("rename: read-only file system") << "rename" << EROFS;
        QTest::newRow("rename: I/O error") << "rename" << EIO;
    }
};

QTEST_MAIN(TestPrefsFile)
#include "tst_prefsfile.moc"
