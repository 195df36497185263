// The custom word folder and its word files: which files become categories, what a game of a
// category plays whatever the player put into the folder, and that nothing outside the folder
// is ever opened. Every fixture is made in a temporary Documents folder; the opens are watched
// with inotify on the Documents folder, its parent and the custom folder.

#include "board/Painters.h"
#include "menus/MenuBar1.h"
#include "support/GameFixture.h"
#include "support/WindowFixture.h"
#include "words/CustomWords.h"
#include "words/MyCustomWordsMenuItem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <dirent.h>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kErrorWord = QStringLiteral("QUILLGROVECUSTOMFOLDER ERROR");
const QString kErrorInfo = QStringLiteral(
    "There was a problem getting a word from the QuillgroveCustomFolder for this category. Please double-check "
    "the custom folder and its contents for validity.");
const QString kErrorHint = QStringLiteral("Please check the QuillgroveCustomFolder for validity. Trouble was found.");

// Two capital letters for 0 to 675: AA, AB, ...
QString letterPair(int i) { return QString(QChar(u'A' + i / 26)) + QChar(u'a' + i % 26); }

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

// Every file opened below the watched folders while it lives, by full path.
class OpenWatch {
public:
    explicit OpenWatch(const QStringList &folders)
    {
        m_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        for (const QString &folder : folders) {
            const int wd = inotify_add_watch(m_fd, QFile::encodeName(folder).constData(), IN_OPEN);
            if (wd >= 0)
                m_folders.insert(wd, folder);
        }
    }
    ~OpenWatch() { ::close(m_fd); }

    QStringList opened()
    {
        alignas(inotify_event) char buffer[16384];
        for (;;) {
            const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
            if (n <= 0)
                break;
            for (ssize_t at = 0; at < n;) {
                const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
                const QString folder = m_folders.value(event->wd);
                const QString name = event->len ? QFile::decodeName(event->name) : QString();
                m_opened.append(name.isEmpty() ? folder : folder + QLatin1Char('/') + name);
                at += ssize_t(sizeof(inotify_event)) + event->len;
            }
        }
        return m_opened;
    }

private:
    int m_fd = -1;
    QHash<int, QString> m_folders;
    QStringList m_opened;
};

// A temporary home with its Documents folder and the custom folder in it.
struct Folders {
    QTemporaryDir home;
    QString documents() const { return home.path() + QStringLiteral("/Documents"); }
    QString custom() const { return documents() + QStringLiteral("/QuillgroveCustomFolder"); }
    QString inCustom(const QString &name) const { return custom() + QLatin1Char('/') + name; }

    // Sentinels outside the folder that a name leading out of it would reach.
    void makeSentinels() const
    {
        QDir().mkpath(documents());
        for (const char *name : {"x.jpg", "outside.txt", "outside.jpg", "List.txt"})
            writeFile(documents() + QLatin1Char('/') + QLatin1String(name), "Outside\n");
        writeFile(home.path() + QStringLiteral("/x.jpg"), "Outside\n");
    }
    QStringList watched() const { return {home.path(), documents(), custom()}; }
    // The opens that were not of the custom folder or something inside it.
    QStringList outside(OpenWatch &watch) const
    {
        QStringList found;
        for (const QString &path : watch.opened())
            if (path != custom() && !path.startsWith(custom() + QLatin1Char('/')))
                found.append(path);
        return found;
    }
};

// A game over the fakes, its Documents folder in `folders`, playing custom category 0.
struct CustomGame {
    explicit CustomGame(const Folders &folders)
    {
        f.platform.documents = folders.documents();
        f.startGame(QStringLiteral("CAT"));
        f.game.ps.wordsource = 4;
        f.game.ps.customcatindex = 0;
    }
    void scan() { words::CustomWords::fillCategories(f.game, f.platform.documents); }
    // Paints the category picture area as it looks after the game, so that the word's picture
    // is looked for.
    void paintEnded()
    {
        f.game.TimeToUseCustomPictureFlag = true;
        QImage image(300, 151, QImage::Format_ARGB32);
        QPainter painter(&image);
        board::paintCatPictArea(painter, image.size(), f.game);
    }
    QStringList categories() const
    {
        QStringList names;
        for (qint64 k = 0; k < f.game.NumCustomCategories; ++k)
            names.append(f.game.CustomCategories[std::size_t(k)]);
        return names;
    }
    GameFixture f;
};

} // namespace

Q_DECLARE_METATYPE(QList<qint64>)

class TestCustomWords : public QObject {
    Q_OBJECT

private slots:
    // --- The folder scan: which items become categories, and what category 0 then plays ---

    void folderScan_data()
    {
        // items: "name" a file holding its name up to the first dot as its one word;
        // "name=word" a file holding that word; "dir:", "fifo:" and "broken:" a sub-folder, a
        // FIFO and a link to nothing; "link:name=word" a link to a hidden file holding the word.
        QTest::addColumn<QString>("folder");  // folder, missing, empty, plain file
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QStringList>("categories");
        QTest::addColumn<QString>("plays");

        const QString fifty(50, QLatin1Char('A'));
        const QString fiftyOne(51, QLatin1Char('A'));
        QTest::newRow("names and the first dot")
            << "folder" << QStringList{"Star Trek.txt", "Birds.old.txt"} << QStringList{"Birds", "Star Trek"}
            << "BIRDS";
        QTest::newRow("Rock & Roll.txt") << "folder" << QStringList{"Rock & Roll.txt"} << QStringList{} << kErrorWord;
        QTest::newRow("underscore") << "folder" << QStringList{"Birds_2.txt"} << QStringList{} << kErrorWord;
        QTest::newRow("Café.txt") << "folder" << QStringList{"Café.txt"} << QStringList{} << kErrorWord;
        QTest::newRow("50-character stem")
            << "folder" << QStringList{fifty + ".txt=Apple"} << QStringList{fifty} << "APPLE";
        QTest::newRow("51-character stem")
            << "folder" << QStringList{fiftyOne + ".txt"} << QStringList{} << kErrorWord;
        QTest::newRow("no letter in the stem")
            << "folder" << QStringList{".txt=Dot", "   .txt=Blank"} << QStringList{} << kErrorWord;
        QTest::newRow(".TXT") << "folder" << QStringList{".TXT=Hidden", "Loud.TXT"} << QStringList{"Loud"}
                              << "LOUD";
        QTest::newRow(".text") << "folder" << QStringList{".text=Hidden", "Long.text"} << QStringList{"Long"}
                               << "LONG";
        QTest::newRow(".cpp, .h, .m2") << "folder" << QStringList{"Header.h", "Code.cpp", "Modula.M2"}
                                       << QStringList{"Code", "Header", "Modula"} << "CODE";
        QTest::newRow(".rtf and other types")
            << "folder" << QStringList{"Doc.rtf", "Sheet.csv", "Notes.txt.bak", "README", "Photo.jpg"}
            << QStringList{} << kErrorWord;
        QTest::newRow("Birds-p.jpg") << "folder" << QStringList{"Birds-p.jpg=Picture", "Birds.txt=Sparrow"}
                                     << QStringList{"Birds"} << "SPARROW";
        QTest::newRow("one caption, two files")
            << "folder" << QStringList{"Birds.txt=Sparrow", "Birds.text=Robin"} << QStringList{"Birds", "Birds"}
            << "ROBIN";
        QTest::newRow("sorted ignoring case")
            << "folder" << QStringList{"cherry.txt=Cherry", "Banana.txt=Banana", "apple.txt=Apple"}
            << QStringList{"apple", "Banana", "cherry"} << "APPLE";
        // Names equal but for case stand in one order, capitals first, however the folder lists them.
        const QStringList cases{"birds.txt=Robin", "Birds.txt=Sparrow", "BIRDS.txt=Eagle", "bIRDS.txt=Crow"};
        const QStringList byCase{"BIRDS", "Birds", "bIRDS", "birds"};
        QTest::newRow("equal but for case") << "folder" << cases << byCase << "EAGLE";
        QTest::newRow("equal but for case, made the other way round")
            << "folder" << QStringList{cases[3], cases[1], cases[0], cases[2]} << byCase << "EAGLE";
        QTest::newRow("hidden file") << "folder" << QStringList{".Secret.txt=Secret", "Open.txt"}
                                     << QStringList{"Open"} << "OPEN";
        QTest::newRow("folder, FIFO and broken link named x.txt")
            << "folder" << QStringList{"dir:Alpha.txt", "fifo:Beta.txt", "broken:Gamma.txt", "Real.txt"}
            << QStringList{"Real"} << "REAL";
        QTest::newRow("only special items")
            << "folder" << QStringList{"dir:Alpha.txt", "fifo:Beta.txt", "broken:Gamma.txt"} << QStringList{}
            << kErrorWord;
        QTest::newRow("link to a file") << "folder" << QStringList{"link:Linked.txt=Chain"} << QStringList{"Linked"}
                                        << "CHAIN";
        // The kernel's pseudo-files look like regular files; these two hold a good word.
        QTest::newRow("link to a /proc file")
            << "folder" << QStringList{"pseudo:Kernel.txt=/proc/sys/kernel/ostype", "Real.txt"} << QStringList{"Real"}
            << "REAL";
        QTest::newRow("link to a /sys file")
            << "folder" << QStringList{"pseudo:Order.txt=/sys/kernel/cpu_byteorder", "Real.txt"}
            << QStringList{"Real"} << "REAL";
        // The game reads "\" as a folder separator in every name it is given, so such a file
        // could never be played: it is not listed.
        QTest::newRow("backslash in the name")
            << "folder" << QStringList{"Birds.a\\b.txt=Robin", "Zoo.txt"} << QStringList{"Zoo"} << "ZOO";

        QStringList many, first;
        for (int i = 119; i >= 0; --i)
            many.append(QStringLiteral("Set %1.txt").arg(letterPair(i)));
        for (int i = 0; i < 100; ++i)
            first.append(QStringLiteral("Set %1").arg(letterPair(i)));
        QTest::newRow("120 good files") << "folder" << many << first << "SET AA";
        // Only one of three names equal but for case finds a place: the same one every time.
        QStringList last = first.mid(0, 99);
        last.append(QStringLiteral("SET DV"));
        QTest::newRow("the hundredth place, three names equal but for case")
            << "folder" << QStringList{"set dv.txt", "Set DV.txt", "SET DV.txt"} + many.mid(21) << last << "SET AA";
        QTest::newRow("the hundredth place, made the other way round")
            << "folder" << many.mid(21) + QStringList{"SET DV.txt", "set dv.txt", "Set DV.txt"} << last << "SET AA";
        // Items that sort before the good files but are no word files take no category's place.
        QTest::newRow("120 good files behind a folder, a FIFO and a broken link")
            << "folder" << QStringList{"dir:Aa.txt", "fifo:Ab.txt", "broken:Ac.txt"} + many << first << "SET AA";

        QTest::newRow("folder missing") << "missing" << QStringList{} << QStringList{} << kErrorWord;
        QTest::newRow("folder empty") << "empty" << QStringList{} << QStringList{} << kErrorWord;
        QTest::newRow("folder is a plain file") << "plain file" << QStringList{} << QStringList{} << kErrorWord;
    }
    void folderScan()
    {
        QFETCH(QString, folder);
        QFETCH(QStringList, items);
        QFETCH(QStringList, categories);
        QFETCH(QString, plays);

        Folders d;
        d.makeSentinels();
        if (folder == QLatin1String("plain file"))
            writeFile(d.custom(), "Apple\n");
        else if (folder != QLatin1String("missing"))
            QVERIFY(QDir().mkpath(d.custom()));
        QStringList special;  // items that must never be opened
        for (const QString &item : items) {
            const QString kind = item.section(QLatin1Char(':'), 0, 0);
            const QString entry = item.contains(QLatin1Char(':')) ? item.section(QLatin1Char(':'), 1) : item;
            const QString name = entry.section(QLatin1Char('='), 0, 0);
            const QString word = entry.contains(QLatin1Char('=')) ? entry.section(QLatin1Char('='), 1)
                                                                  : entry.section(QLatin1Char('.'), 0, 0);
            const QString path = d.inCustom(name);
            if (kind == QLatin1String("dir")) {
                QVERIFY(QDir().mkpath(path));
                special.append(path);
            } else if (kind == QLatin1String("fifo")) {
                QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
                special.append(path);
            } else if (kind == QLatin1String("broken")) {
                QVERIFY(QFile::link(d.inCustom(QStringLiteral("nothing")), path));
                special.append(path);
            } else if (kind == QLatin1String("pseudo")) {
                if (!QFileInfo(word).isFile())
                    QSKIP("this kernel has no such file");
                QVERIFY(QFile::link(word, path));
            } else if (kind == QLatin1String("link")) {
                writeFile(d.inCustom(QLatin1Char('.') + name + QStringLiteral(".target")), word.toUtf8() + '\n');
                QVERIFY(QFile::link(QLatin1Char('.') + name + QStringLiteral(".target"), path));
            } else {
                writeFile(path, word.toUtf8() + '\n');
            }
        }

        OpenWatch watch(d.watched());
        CustomGame g(d);
        g.scan();
        QCOMPARE(g.categories(), categories);
        for (qint64 k = g.f.game.NumCustomCategories; k < 101; ++k)
            QVERIFY(g.f.game.CustomCategories[std::size_t(k)].isEmpty());

        g.f.game.newgame();
        QCOMPARE(g.f.game.theword, plays);
        g.paintEnded();

        QCOMPARE(d.outside(watch), QStringList());
        const QStringList opened = watch.opened();
        for (const QString &path : special)
            QVERIFY2(!opened.contains(path), qPrintable(path));
    }

    // --- A word file: what the game plays, whatever the file holds ---

    void wordFile_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("after");       // what becomes of the file after the scan
        QTest::addColumn<QList<qint64>>("draws"); // scripted line draws; none: the seeded ones
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("info");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<int>("lines");           // non-empty lines read (-1: not checked)
        QTest::addColumn<int>("firstLength");     // characters of the first line read (-1: not checked)

        const auto row = [](const char *name, const QByteArray &content, QList<qint64> draws, const QString &word,
                            const QString &info = {}, const QString &hint = {}, const QString &picture = {},
                            int lines = -1, int firstLength = -1) {
            QTest::newRow(name) << content << QString() << draws << word << info << hint << picture << lines
                                << firstLength;
        };
        const auto error = [](const char *name, const QByteArray &content, QList<qint64> draws = {},
                              int lines = -1, int firstLength = -1, const QString &after = {}) {
            QTest::newRow(name) << content << after << draws << kErrorWord << kErrorInfo << kErrorHint << QString()
                                << lines << firstLength;
        };

        error("empty file", "", {}, 0);
        error("only line ends", "\n\r\n\r\r\n\n", {}, 0);
        error("lines of blanks", "   \n \n", {1}, 2);
        row("UTF-8 with BOM", "\xEF\xBB\xBF\xC3\x87" "a Va|\xC3\x87" "a\n", {0}, "ÇA VA", "Ça", {}, {}, 1);
        {
            QByteArray utf16("\xFF\xFE", 2);
            const QString text = QStringLiteral("Crème Brûlée|Une crème|Dessert\r\nÉclair\r\n");
            utf16.append(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
            row("UTF-16 LE with BOM, accents", utf16, {0}, "CRÈME BRÛLÉE", "Une crème", "Dessert", {}, 2);
        }
        {
            QByteArray utf16("\xFE\xFF", 2);
            for (const QChar c : QStringLiteral("Zoë\n"))
                utf16.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xFF));
            row("UTF-16 BE with BOM", utf16, {0}, "ZOË", {}, {}, {}, 1);
        }
        {
            QByteArray utf32("\xFF\xFE\x00\x00", 4);
            for (const char32_t c : U"Noël|Fête\n")
                if (c)
                    utf32.append(char(c & 0xFF)).append(char((c >> 8) & 0xFF)).append(char(c >> 16)).append('\0');
            row("UTF-32 LE with BOM", utf32, {0}, "NOËL", "Fête", {}, {}, 1);
        }
        row("Latin-1 CAFÉ", "Caf\xC9|Un caf\xE9\n", {0}, "CAFÉ", "Un café", {}, {}, 1);
        row("UTF-8 and Latin-1 lines", "Caf\xC3\xA9\nCaf\xE9\n", {1}, "CAFÉ", {}, {}, {}, 2);
        {
            QByteArray binary(65536, '\0');
            QRandomGenerator random(20261214);
            random.fillRange(reinterpret_cast<quint32 *>(binary.data()), binary.size() / 4);
            error("random binary", binary);
        }
        error("5 MB single line", QByteArray(5 * 1024 * 1024, 'A'), {0}, 1, 1024 * 1024);
        error("5 MB of line ends, a word at the end", QByteArray(5 * 1024 * 1024, '\n') + "Apple\n", {}, 0);
        {
            QByteArray lines;
            for (int i = 0; i < 150; ++i)
                lines += QStringLiteral("Line %1\n").arg(letterPair(i)).toUtf8();
            row("150 lines: the 100th", lines, {99}, "LINE DV", {}, {}, {}, 100);
        }
        row("mixed CR, CRLF and LF, no final line end", "One\rTwo\r\nThree\n\nFour", {3}, "FOUR", {}, {}, {}, 4);
        row("mixed line ends: the line after CR", "One\rTwo\r\nThree\n\nFour", {1}, "TWO", {}, {}, {}, 4);
        error("|", "|\n", {0});
        error("||||", "||||\n", {0});
        row("Apple|", "Apple|\n", {0}, "APPLE");
        row("Apple||hint", "Apple||hint\n", {0}, "APPLE", {}, "hint");
        row("Apple|i|h|pic|x|y", "Apple|i|h|pic|x|y\n", {0}, "APPLE", "i", "h", "pic");
        row("picture name cut at its first dot", "Apple|||apple.png\n", {0}, "APPLE", {}, {}, "apple");

        // The word rules.
        error("blank at the start", " Apple\n", {0});
        error("blank before the bar", "Apple |info\n", {0});
        error("two blanks in a row", "Big  Apple\n", {0});
        error("digit", "Apple2\n", {0});
        error("punctuation", "Apple-Pie\n", {0});
        error("tab", "Apple\tPie\n", {0});
        error("53 letters", QByteArray(53, 'a') + '\n', {0});
        error("27 letters without a blank", QByteArray(27, 'a') + '\n', {0});
        row("52 characters on two lines", "Abcdefghijklmnopqrstuvwxyz Abcdefghijklmnopqrstuvwxy\n", {0},
            "ABCDEFGHIJKLMNOPQRSTUVWXYZ ABCDEFGHIJKLMNOPQRSTUVWXY");
        // The rules see every character that is played, U+FEFF (an invisible character) too.
        error("52 characters and a U+FEFF inside",
              "Abcdefghijklmnopqrstuvwxyz Abcdefghijklm\xEF\xBB\xBFnopqrstuvwxy\n", {0});
        error("U+FEFF inside a word", "Ap\xEF\xBB\xBFple\n", {0});
        // A byte-order mark starting a line is dropped, as at the start of the file: files
        // joined together each bring their own, and a line that held only one is empty.
        row("a line of only a byte-order mark", "Apple\n\xEF\xBB\xBF\r\nPear\n", {1}, "PEAR", {}, {}, {}, 2);
        row("files joined, each with its mark", "\xEF\xBB\xBF" "Apple\n\xEF\xBB\xBF" "Pear\n", {1}, "PEAR", {}, {}, {},
            2);
        {
            QByteArray utf16("\xFF\xFE", 2);
            const QString text = QStringLiteral("Apple\n\uFEFF\nPear\n");
            utf16.append(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
            row("UTF-16, a line of only a byte-order mark", utf16, {1}, "PEAR", {}, {}, {}, 2);
        }

        // The lengths of the information text and the hint.
        row("information text of 255", "Apple|" + QByteArray(255, 'i') + '\n', {0}, "APPLE", QString(255, u'i'));
        error("information text of 256", "Apple|" + QByteArray(256, 'i') + '\n', {0});
        row("information text of 255 accents", "Apple|" + QString(255, u'é').toUtf8() + '\n', {0}, "APPLE",
            QString(255, u'é'));
        row("hint of 100", "Apple||" + QByteArray(100, 'h') + '\n', {0}, "APPLE", {}, QString(100, u'h'));
        error("hint of 101", "Apple||" + QByteArray(101, 'h') + '\n', {0});

        // Picture names that would lead out of the folder name no picture.
        row("picture ../x", "Apple|||../x\n", {0}, "APPLE");
        row("picture /etc/passwd", "Apple|||/etc/passwd\n", {0}, "APPLE");
        row("picture DOCS/outside", "Apple|||DOCS/outside\n", {0}, "APPLE");
        row("picture C:\\x", "Apple|||C:\\x\n", {0}, "APPLE");
        row("picture a/b", "Apple|||a/b\n", {0}, "APPLE");
        row("picture with a control character", "Apple|||x\x01y\n", {0}, "APPLE");

        // The file changes after the scan.
        error("removed after the scan", "Apple\n", {}, 0, -1, "removed");
        error("made a folder after the scan", "Apple\n", {}, 0, -1, "folder");
        error("made a FIFO after the scan", "Apple\n", {}, 0, -1, "fifo");
        error("made a link to a /proc file after the scan", "Apple\n", {}, 0, -1, "/proc/sys/kernel/ostype");
        error("made a link to a /sys file after the scan", "Apple\n", {}, 0, -1, "/sys/kernel/cpu_byteorder");
    }
    void wordFile()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, after);
        QFETCH(QList<qint64>, draws);
        QFETCH(QString, word);
        QFETCH(QString, info);
        QFETCH(QString, hint);
        QFETCH(QString, picture);
        QFETCH(int, lines);
        QFETCH(int, firstLength);

        Folders d;
        d.makeSentinels();
        QVERIFY(QDir().mkpath(d.custom()));
        content.replace("DOCS", QFile::encodeName(d.documents()));
        const QString file = d.inCustom(QStringLiteral("List.txt"));
        writeFile(file, content);
        writeFile(d.inCustom(QStringLiteral("apple.jpg")), "not a picture");

        CustomGame g(d);
        g.scan();
        QCOMPARE(g.categories(), QStringList{QStringLiteral("List")});
        if (after == QLatin1String("removed")) {
            QVERIFY(QFile::remove(file));
        } else if (after == QLatin1String("folder")) {
            QVERIFY(QFile::remove(file));
            QVERIFY(QDir().mkpath(file));
        } else if (after == QLatin1String("fifo")) {
            QVERIFY(QFile::remove(file));
            QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
        } else if (after.startsWith(QLatin1Char('/'))) {
            if (!QFileInfo(after).isFile())
                QSKIP("this kernel has no such file");
            QVERIFY(QFile::remove(file));
            QVERIFY(QFile::link(after, file));
        }

        OpenWatch watch(d.watched());
        for (const qint64 draw : draws)
            g.f.platform.queueRandom({draw});
        g.f.game.newgame();
        QCOMPARE(g.f.game.theword, word);
        QCOMPARE(g.f.game.wordlength, qint64(word.toUcs4().size()));
        QCOMPARE(g.f.game.thenextinfotext, info);
        QCOMPARE(g.f.game.thenexthinttext, hint);
        QCOMPARE(g.f.game.thenextpicname, picture);
        if (lines >= 0) {
            int read = 0;
            while (read < 101 && !g.f.game.CustomLines[std::size_t(read)].isEmpty())
                ++read;
            QCOMPARE(read, lines);
        }
        if (firstLength >= 0)
            QCOMPARE(int(g.f.game.CustomLines[0].size()), firstLength);
        g.paintEnded();

        QCOMPARE(d.outside(watch), QStringList());
        if (!after.isEmpty())
            QVERIFY(!watch.opened().contains(file));  // a folder or a FIFO is never opened
    }

    // --- The non-repeating pick ---

    // Every line once, in the order of the draws; a draw of a used line is drawn again, and
    // after 100 such draws the lowest unused line is taken; when all are used they start over.
    void pickEachLineOnce()
    {
        Folders d;
        QVERIFY(QDir().mkpath(d.custom()));
        writeFile(d.inCustom(QStringLiteral("Fruit.txt")), "Apple\n\nBanana\nCherry\n");
        CustomGame g(d);
        g.scan();
        const auto play = [&g](std::initializer_list<qint64> draws) {
            for (const qint64 draw : draws)
                g.f.platform.queueRandom({draw});
            g.f.log.clear();
            g.f.game.newgame();
            return g.f.game.theword;
        };
        QCOMPARE(play({1}), QStringLiteral("BANANA"));
        QCOMPARE(play({1, 2}), QStringLiteral("CHERRY"));
        for (int i = 0; i < 100; ++i)
            g.f.platform.queueRandom({2});
        QCOMPARE(play({}), QStringLiteral("APPLE"));
        QCOMPARE(g.f.log.only({"random"}).size(), 100);
        QCOMPARE(play({2}), QStringLiteral("CHERRY"));  // all used: they start over
    }

    // A refused line stays marked; another category clears the marks; another word source in
    // between keeps them.
    void pickMemory()
    {
        Folders d;
        QVERIFY(QDir().mkpath(d.custom()));
        writeFile(d.inCustom(QStringLiteral("A.txt")), "Apple\nBad2\nCherry\n");
        writeFile(d.inCustom(QStringLiteral("B.txt")), "Robin\n");
        CustomGame g(d);
        g.scan();
        g.f.platform.queueRandom({1});
        g.f.game.newgame();
        QCOMPARE(g.f.game.theword, kErrorWord);
        g.f.platform.queueRandom({1, 0});
        g.f.game.newgame();
        QCOMPARE(g.f.game.theword, QStringLiteral("APPLE"));

        g.f.game.ps.wordsource = 3;
        g.f.game.newgame();
        g.f.game.ps.wordsource = 4;
        g.f.platform.queueRandom({0, 1, 2});
        g.f.game.newgame();
        QCOMPARE(g.f.game.theword, QStringLiteral("CHERRY"));

        g.f.game.ps.customcatindex = 1;
        g.f.game.newgame();
        QCOMPARE(g.f.game.theword, QStringLiteral("ROBIN"));
        g.f.game.ps.customcatindex = 0;
        g.f.platform.queueRandom({0});
        g.f.game.newgame();
        QCOMPARE(g.f.game.theword, QStringLiteral("APPLE"));  // the marks were cleared
    }

    // Of 150 lines only the first 100 are ever played, each once in 100 games.
    void onlyTheFirstHundredLines()
    {
        Folders d;
        QVERIFY(QDir().mkpath(d.custom()));
        QByteArray content;
        QSet<QString> first;
        for (int i = 0; i < 150; ++i) {
            content += QStringLiteral("Line %1\n").arg(letterPair(i)).toUtf8();
            if (i < 100)
                first.insert(QStringLiteral("LINE %1").arg(letterPair(i).toUpper()));
        }
        writeFile(d.inCustom(QStringLiteral("Many.txt")), content);
        CustomGame g(d);
        g.scan();
        QSet<QString> played;
        for (int i = 0; i < 100; ++i) {
            g.f.game.newgame();
            played.insert(g.f.game.theword);
        }
        QCOMPARE(played, first);
    }

    // An index the scan did not give (a category of an earlier run) plays the error word.
    void categoryIndexWithoutFile()
    {
        Folders d;
        QVERIFY(QDir().mkpath(d.custom()));
        writeFile(d.inCustom(QStringLiteral("Only.txt")), "Apple\n");
        CustomGame g(d);
        g.scan();
        g.f.game.ps.customcatindex = 1;
        g.f.game.newgame();
        QCOMPARE(g.f.game.theword, kErrorWord);
        QCOMPARE(g.f.game.thenextinfotext, kErrorInfo);
    }

    // However many other files the folder holds, every word file is found: ten word files
    // among 40,000 photos all become categories, in order of their names.
    void wordFilesAmongManyOtherFiles()
    {
        Folders d;
        QVERIFY(QDir().mkpath(d.custom()));
        const auto make = [&](const QString &name) {
            const int fd = ::open(QFile::encodeName(d.inCustom(name)).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
            QVERIFY(fd >= 0);
            ::close(fd);
        };
        for (int i = 0; i < 40000; ++i)
            make(QStringLiteral("Photo %1.jpg").arg(i, 5, 10, QLatin1Char('0')));
        QStringList expected;
        for (int i = 9; i >= 0; --i) {
            make(QStringLiteral("Words %1.txt").arg(i));
            expected.prepend(QStringLiteral("Words %1").arg(i));
        }

        CustomGame g(d);
        g.scan();
        QCOMPARE(g.categories(), expected);
    }

    // --- The CustomWords menu at start-up ---

    void menuItems()
    {
        WindowFixture f;
        const QString custom = f.platform.documents + QStringLiteral("/QuillgroveCustomFolder");
        QVERIFY(QDir().mkpath(custom));
        for (const char *name : {"Star Trek.txt", "Birds.txt", "Rock & Roll.txt", "Birds-p.jpg", "apple.txt"})
            writeFile(custom + QLatin1Char('/') + QLatin1String(name), "Apple\n");
        f.open();

        Window1 &w = *f.window;
        QCOMPARE(w.NumCustomCategories, qint64(3));
        const QStringList names{"apple", "Birds", "Star Trek"};
        const QStringList files{"apple.txt", "Birds.txt", "Star Trek.txt"};
        const QList<QAction *> actions = w.menus().CustomWordsMenu->actions();
        QCOMPARE(actions.size(), MenuBar1::kCustomWordsMenuFixedEntries + 3);
        QCOMPARE(actions[0], w.menus().CustomWordsMenuHelpItem);
        QVERIFY(actions[1]->isSeparator());
        for (int k = 0; k < 3; ++k) {
            QCOMPARE(w.CustomCategories[std::size_t(k)], names[k]);
            QCOMPARE(w.CustomWordFileNames[std::size_t(k)], files[k]);
            auto *item = qobject_cast<MyCustomWordsMenuItem *>(actions[k + 2]);
            QVERIFY(item);
            QCOMPARE(item->Index, qint64(k));
            QCOMPARE(item->text(), names[k]);
        }
    }

    // Without a folder the menu keeps its two fixed entries.
    void menuWithoutFolder()
    {
        WindowFixture f;
        f.open();
        QCOMPARE(f.window->NumCustomCategories, qint64(0));
        QCOMPARE(f.window->menus().CustomWordsMenu->actions().size(), MenuBar1::kCustomWordsMenuFixedEntries);
    }
};

QTEST_MAIN(TestCustomWords)
#include "tst_customwords.moc"
