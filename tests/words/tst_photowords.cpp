// The photo folder's listing: a large folder is listed while the window goes on answering, and
// a game played on it draws the same photos in the same order as on a small one; a folder
// changed within a coarse file system's time step is listed afresh.

#include "board/AreaContents.h"
#include "support/GameFixture.h"
#include "support/TestFiles.h"
#include "words/PhotoWords.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kReading = QStringLiteral("Reading the photo folder...");

// Three small letters for 0 to 17,575: aaa, aab, ...
QString letterTriple(int i)
{
    return QString(QChar(u'a' + i / 676)) + QChar(u'a' + i / 26 % 26) + QChar(u'a' + i % 26);
}

bool makeEmptyFile(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

// Whether the folder was opened since the watch began.
class FolderOpenWatch {
public:
    explicit FolderOpenWatch(const QString &folder)
    {
        m_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        m_ok = m_fd >= 0 && inotify_add_watch(m_fd, QFile::encodeName(folder).constData(), IN_OPEN) >= 0;
    }
    ~FolderOpenWatch() { ::close(m_fd); }
    bool ok() const { return m_ok; }
    bool opened() const
    {
        alignas(inotify_event) char events[4096];
        return ::read(m_fd, events, sizeof events) > 0;
    }

private:
    int m_fd = -1;
    bool m_ok = false;
};

} // namespace

class TestPhotoWords : public QObject {
    Q_OBJECT

private slots:
    // A folder larger than is read on the spot: the new game shows at once and its word comes
    // when the listing is there. Meanwhile the message bar says the folder is being read, a typed
    // letter waits its turn and a command that would start another game beeps. The word is the same item a small folder would give: the
    // items that count (a FIFO and a broken link do not, a sub-folder does), by name.
    void largeFolderGame_data()
    {
        QTest::addColumn<qint64>("draw");  // the pick's random draw, from 0
        QTest::addColumn<QString>("item");
        QTest::newRow("first item, a folder") << qint64(0) << "Ant";
        QTest::newRow("first photo") << qint64(1) << "Photo aaa.jpg";
        QTest::newRow("last item that can be drawn") << qint64(499) << QStringLiteral("Photo %1.jpg").arg(letterTriple(498));
    }
    void largeFolderGame()
    {
        QFETCH(qint64, draw);
        QFETCH(QString, item);
        QTemporaryDir documents;
        QDir folder(documents.path());
        QVERIFY(folder.mkdir(QStringLiteral("QuillgrovePhotoFolder")) && folder.cd(QStringLiteral("QuillgrovePhotoFolder")));
        for (int i = words::kEntriesReadAtOnce + 100; i >= 0; --i)
            QVERIFY(makeEmptyFile(folder.filePath(QStringLiteral("Photo %1.jpg").arg(letterTriple(i)))));
        QCOMPARE(::mkfifo(QFile::encodeName(folder.filePath(QStringLiteral("Aardvark.jpg"))).constData(), 0600), 0);
        QVERIFY(QFile::link(folder.filePath(QStringLiteral("nowhere")), folder.filePath(QStringLiteral("Abyss.jpg"))));
        QVERIFY(folder.mkdir(QStringLiteral("Ant")));

        GameFixture f;
        f.startGame(QStringLiteral("CAT"));
        f.platform.documents = documents.path();
        f.game.ps.wordsource = 2;
        f.platform.queueRandom({draw});
        f.log.clear();
        f.game.newgame();
        QVERIFY(f.game.theword.isEmpty());
        QCOMPARE(f.game.wordlength, qint64(0));
        // The bar says why the board waits, and says it once painted after the game began.
        QCOMPARE(board::messageBarText(f.game), kReading);
        QCOMPARE(f.log.entries().last(), QStringLiteral("mark MessageArea"));
        f.game.MessageArea_MouseDrag(5, 5);  // held down on the bar: there is no hint to show yet
        QCOMPARE(board::messageBarText(f.game), kReading);

        QVERIFY(f.game.InfoTextArea_KeyDown(QStringLiteral("t")));
        QVERIFY(f.game.letters[std::size_t('T' - 'A')] == 0);  // not guessed yet
        f.log.clear();
        QVERIFY(f.game.refuseNewGameWhileResolving());
        QCOMPARE(f.log.entries(), QStringList{"beep"});
        QCOMPARE(board::messageBarText(f.game), kReading);  // what the beep, silent without a bell, is about

        QTRY_VERIFY(!f.game.theword.isEmpty());
        QVERIFY(f.log.entries().contains(QStringLiteral("mark MessageArea")));
        f.game.MessageArea_MouseUp(5, 5);
        QCOMPARE(board::messageBarText(f.game), f.game.HintTextTitleString);
        QCOMPARE(f.game.theword, Game::removeextension(item).toUpper());
        QCOMPARE(f.game.wordlength, qint64(f.game.theword.size()));
        QCOMPARE(f.game.PhotoPictureFileItem, folder.filePath(item));
        QCOMPARE(f.game.letters[std::size_t('T' - 'A')], qint64(1));  // the typed letter, guessed in this game
        QVERIFY(!f.game.isResolvingGuess());
    }

    // A folder once found too large to read on the spot goes straight to its thread at every
    // later game whose listing cannot be kept: the window never lists its first entries first.
    void aLargeFolderGoesStraightToItsThread_data()
    {
        QTest::addColumn<bool>("changed");
        QTest::newRow("as many entries") << false;
        QTest::newRow("a photo added since") << true;
    }
    void aLargeFolderGoesStraightToItsThread()
    {
        QFETCH(bool, changed);
        QTemporaryDir documents;
        QDir folder(documents.path());
        QVERIFY(folder.mkdir(QStringLiteral("QuillgrovePhotoFolder")) && folder.cd(QStringLiteral("QuillgrovePhotoFolder")));
        for (int i = 0; i < words::kEntriesReadAtOnce + 10; ++i)
            QVERIFY(makeEmptyFile(folder.filePath(QStringLiteral("Photo %1.jpg").arg(letterTriple(i)))));
        // The count the thread's listing gives; -1 when none came.
        const auto listLater = [&]() -> qint64 {
            std::optional<qint64> count;
            words::photoListingLater(documents.path(), [&](const words::PhotoListing &l) { count = l.count; });
            return QTest::qWaitFor([&] { return count.has_value(); }) ? *count : -1;
        };

        QVERIFY(!words::photoListingNow(documents.path()));
        QCOMPARE(listLater(), qint64(words::kEntriesReadAtOnce + 10));
        if (changed)
            QVERIFY(makeEmptyFile(folder.filePath(QStringLiteral("Zebra.jpg"))));
        for (int game = 0; game < 2; ++game) {
            // Changed in the last seconds, as far as its times tell: its listing is not kept.
            const timespec now[2] = {{0, UTIME_OMIT}, {0, UTIME_NOW}};
            QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(folder.path()).constData(), now, 0), 0);
            const FolderOpenWatch watch(folder.path());
            QVERIFY(watch.ok());
            QVERIFY(!words::photoListingNow(documents.path()));
            QVERIFY2(!watch.opened(), "listed on the spot");
            QCOMPARE(listLater(), qint64(words::kEntriesReadAtOnce + 10 + (changed ? 1 : 0)));
        }
    }

    // A coarse file system (FAT keeps times in steps of two seconds) can leave a folder's times
    // as they were after a change made within the same step: a folder changed in the last
    // seconds is listed afresh at every game, whatever time it shows.
    void recentlyChangedFolderIsListedAfresh_data()
    {
        QTest::addColumn<int>("secondsBack");
        QTest::newRow("changed just now") << 0;
        QTest::newRow("its time two seconds back, as a FAT step shows it") << 2;
    }
    void recentlyChangedFolderIsListedAfresh()
    {
        QFETCH(int, secondsBack);
        QTemporaryDir documents;
        QDir folder(documents.path());
        QVERIFY(folder.mkdir(QStringLiteral("QuillgrovePhotoFolder")) && folder.cd(QStringLiteral("QuillgrovePhotoFolder")));
        for (const char *name : {"Alps.jpg", "Nile.jpg", "Rome.jpg"})
            QVERIFY(testfiles::writeFile(folder.filePath(QLatin1String(name)), {}));
        timespec now {};
        ::clock_gettime(CLOCK_REALTIME, &now);
        const timespec times[2] = {{0, UTIME_OMIT}, {now.tv_sec - secondsBack, 0}};
        QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(folder.path()).constData(), times, 0), 0);

        const QStringList all{"Alps.jpg", "Nile.jpg", "Rome.jpg"};
        QCOMPARE(words::photoListingNow(documents.path()).value_or(words::PhotoListing{}).first, all);
        const FolderOpenWatch watch(folder.path());
        QVERIFY(watch.ok());
        QCOMPARE(words::photoListingNow(documents.path()).value_or(words::PhotoListing{}).first, all);
        QVERIFY(watch.opened());
    }
};

QTEST_GUILESS_MAIN(TestPhotoWords)
#include "tst_photowords.moc"
