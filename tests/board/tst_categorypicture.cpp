// The category picture: the picture for each word source during and after a game, the fitting
// of entered pictures and photos, and the player's picture files (missing, corrupt, huge, not a
// regular file, named outside the custom folder).

#include "PictureFiles.h"
#include "board/OtherAreasSupport.h"

#include <atomic>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace testsupport;

namespace {

const QSize kSize(300, 151);
const QRect kInside(1, 1, 298, 149);
constexpr QRgb kUserColour = 0xE0A030;      // the player's picture
constexpr QRgb kCategoryColour = 0x9030E0;  // the custom category's picture
constexpr QRgb kOtherColour = 0x30E0E0;     // any other picture of the player's

quint32 crc32(const QByteArray &data)
{
    quint32 crc = 0xFFFFFFFF;
    for (char c : data) {
        crc ^= quint8(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320 & (0u - (crc & 1)));
    }
    return ~crc;
}

QByteArray bigEndian(quint32 v)
{
    const char bytes[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    return QByteArray(bytes, 4);
}

QByteArray pngChunk(const QByteArray &type, const QByteArray &data)
{
    return bigEndian(quint32(data.size())) + type + data + bigEndian(crc32(type + data));
}

// A PNG whose header declares 100000 × 100000 pixels (40 GB decoded); its data is a few bytes.
QByteArray hugePng()
{
    QByteArray header = bigEndian(100000) + bigEndian(100000);
    header += QByteArray("\x08\x02\x00\x00\x00", 5);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) +
           pngChunk("IDAT", QByteArray("\x78\x9c\x63\x00\x00\x00\x01\x00\x01", 9)) + pngChunk("IEND", {});
}

void writePicture(const QString &path, QSize size, QRgb colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QVERIFY(image.save(path, nullptr, 100));
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// One file of the player's, made by its kind: "good" (a 640 × 480 picture), "missing",
// "corrupt", "huge", "folder", "fifo", "link" (a link to a good picture), "empty" (zero bytes).
void makeFile(const QString &path, const QString &kind, QRgb colour)
{
    QDir().mkpath(QFileInfo(path).path());
    if (kind == QLatin1String("good")) {
        writePicture(path, {640, 480}, colour);
    } else if (kind == QLatin1String("corrupt")) {
        writeBytes(path, QByteArray("\xff\xd8\xff\xe0 this is not really a picture", 34).repeated(40));
    } else if (kind == QLatin1String("huge")) {
        writeBytes(path, hugePng());
    } else if (kind == QLatin1String("empty")) {
        writeBytes(path, {});
    } else if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(path));
    } else if (kind == QLatin1String("fifo")) {
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (kind == QLatin1String("link")) {
        const QString target = QFileInfo(path).path() + QStringLiteral("/target-of-link.png");
        writePicture(target, {640, 480}, colour);
        QVERIFY(QFile::link(target, path));
    }
}

// Tells whether anything opened a pipe for reading while it watched. A reader that opens a pipe
// nobody writes to waits for a writer for ever: the watch plays that writer, so such a reader
// finds an empty pipe instead of hanging the test, and remembers that it had to.
class PipeWatch {
public:
    explicit PipeWatch(const QString &path) : m_path(QFile::encodeName(path)) {}
    ~PipeWatch() { stop(); }
    PipeWatch(const PipeWatch &) = delete;
    PipeWatch &operator=(const PipeWatch &) = delete;

    // Ends the watch: true when the pipe was opened for reading meanwhile.
    bool stop()
    {
        if (m_writer.joinable()) {
            m_stopping = true;
            // The watch's own reader lets the writer's last open return.
            const int reader = ::open(m_path.constData(), O_RDONLY | O_NONBLOCK);
            m_writer.join();
            if (reader >= 0)
                ::close(reader);
        }
        return m_opened;
    }

private:
    void write()
    {
        while (!m_stopping) {
            const int fd = ::open(m_path.constData(), O_WRONLY);  // returns once a reader opened it
            if (fd < 0)
                return;
            // A reader that opened the pipe waits in its read until this end closes, so it is
            // still reading here.
            if (!m_stopping)
                m_opened = true;
            ::close(fd);
        }
    }

    QByteArray m_path;
    std::atomic<bool> m_stopping{false};
    std::atomic<bool> m_opened{false};
    std::thread m_writer{[this] { write(); }};
};

// What a scenario sets up; the paint is then compared with the expected picture.
struct Scenario {
    int wordsource = 3;
    bool ended = false;        // the game has ended: the time-to-use flags are set
    bool enterFlag = true;     // the entered word has a picture
    QString file;              // the kind of the word's own file (makeFile), "" for none
    bool stretch = false;      // stretchphotos
    QString category;          // the kind of the custom category's picture file, "" for none
    QString picName = QStringLiteral("robin");
};

// Paints the area once the player's pictures it asks for have been decoded (the first paint asks
// for them); the log then holds what that last paint did.
QImage renderDecoded(AreaFixture &f)
{
    render(board::paintCatPictArea, kSize, f.game);
    if (!QTest::qWaitFor([] { return !board::userPicturesDecoding(); }, 20000))
        qWarning("a picture is still being decoded");
    f.log.clear();
    return render(board::paintCatPictArea, kSize, f.game);
}

} // namespace
Q_DECLARE_METATYPE(Scenario)

class TestCategoryPicture : public QObject {
    Q_OBJECT

private slots:
    void init() { board::forgetUserPictures(); }

    // The fitted place of a picture in the design-size area (inside a one-pixel white margin).
    void fitting_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QRect>("drawn");
        QTest::newRow("100 x 50") << QSize(100, 50) << QRect(100, 50, 100, 50);
        QTest::newRow("101 x 51") << QSize(101, 51) << QRect(99, 50, 101, 51);
        QTest::newRow("296 x 147") << QSize(296, 147) << QRect(2, 2, 296, 147);
        QTest::newRow("297 x 147") << QSize(297, 147) << QRect(2, 2, 296, 146);
        QTest::newRow("296 x 148") << QSize(296, 148) << QRect(3, 2, 294, 147);
        QTest::newRow("640 x 480") << QSize(640, 480) << QRect(52, 2, 196, 147);
        QTest::newRow("480 x 640") << QSize(480, 640) << QRect(95, 2, 110, 147);
        QTest::newRow("800 x 100") << QSize(800, 100) << QRect(2, 57, 296, 37);
        QTest::newRow("592 x 294") << QSize(592, 294) << QRect(2, 2, 296, 147);
        QTest::newRow("515 x 100") << QSize(515, 100) << QRect(2, 47, 295, 57);
        QTest::newRow("200 x 553") << QSize(200, 553) << QRect(123, 2, 53, 146);
    }
    void fitting()
    {
        QFETCH(QSize, picture);
        QFETCH(QRect, drawn);
        QCOMPARE(board::fittedPictureRect(picture, 300, 151), drawn);

        AreaFixture f;
        QImage image(picture, QImage::Format_RGB32);
        image.fill(kUserColour);
        QImage canvas(kSize, QImage::Format_RGB32);
        canvas.fill(Qt::white);
        QPainter painter(&canvas);
        QVERIFY(board::mydrawpicture(f.game, image, painter, false, 300, 151));
        QVERIFY(board::mydrawpicture(f.game, image, painter, false, 300, 151));
        painter.end();
        QCOMPARE(boundsOf(canvas, kUserColour, 8), drawn);
        QVERIFY(f.log.entries().isEmpty());
    }

    void stretchCoversTheInsideOfTheOutline()
    {
        AreaFixture f;
        QImage image(QSize(37, 500), QImage::Format_RGB32);
        image.fill(kUserColour);
        QImage canvas(kSize, QImage::Format_RGB32);
        canvas.fill(Qt::white);
        QPainter painter(&canvas);
        QVERIFY(board::mydrawpicture(f.game, image, painter, true, 300, 151));
        painter.end();
        QCOMPARE(boundsOf(canvas, kUserColour, 8), kInside);
    }

    void noPictureBeepsAndDrawsNothing()
    {
        AreaFixture f;
        QImage canvas(kSize, QImage::Format_RGB32);
        canvas.fill(Qt::white);
        QPainter painter(&canvas);
        QVERIFY(!board::mydrawpicture(f.game, QImage(), painter, false, 300, 151));
        QVERIFY(!board::mydrawpicture(f.game, QImage(), painter, true, 300, 151));
        painter.end();
        QCOMPARE(f.log.entries(), (QStringList{"beep", "beep"}));
        QCOMPARE(boundsOf(canvas, qRgb(255, 255, 255)), QRect(QPoint(0, 0), kSize));
    }

    void wordSources_data()
    {
        QTest::addColumn<Scenario>("scenario");
        QTest::addColumn<QString>("shows");  // a picture of the Resources folder, "user" or "category"
        QTest::addColumn<QRect>("where");
        QTest::addColumn<int>("beeps");

        const QRect fitted(52, 2, 196, 147);
        const QRect customCat(74, 35, 151, 80);  // centred at (74.5, 35.5)
        Scenario s;

        // 0: entered word
        s = {};
        s.wordsource = 0;
        s.file = "good";
        QTest::newRow("entered, in game") << s << "EnterWordCat.png" << kInside << 0;
        s.ended = true;
        QTest::newRow("entered, ended, fitted") << s << "user" << fitted << 0;
        s.stretch = true;
        QTest::newRow("entered, ended, stretched") << s << "user" << kInside << 0;
        s.stretch = false;
        s.enterFlag = false;
        QTest::newRow("entered, ended, no picture chosen") << s << "EnterWordCat.png" << kInside << 0;
        s.enterFlag = true;
        for (const char *kind : {"missing", "corrupt", "huge", "empty", "folder", "fifo"}) {
            s.file = QString::fromLatin1(kind);
            QTest::addRow("entered, ended, %s", kind) << s << "EnterWordCat.png" << kInside << 1;
        }
        s.file = "link";
        QTest::newRow("entered, ended, link to a picture") << s << "user" << fitted << 0;

        // 1: random category
        s = {};
        s.wordsource = 1;
        QTest::newRow("random, in game") << s << "RandomCat.png" << kInside << 0;
        s.ended = true;
        QTest::newRow("random, ended") << s << "RandomCat.png" << kInside << 0;

        // 2: photo words
        s = {};
        s.wordsource = 2;
        s.file = "good";
        QTest::newRow("photo, in game") << s << "PhotoCat.png" << kInside << 0;
        s.ended = true;
        QTest::newRow("photo, ended, fitted") << s << "user" << fitted << 0;
        s.stretch = true;
        QTest::newRow("photo, ended, stretched") << s << "user" << kInside << 0;
        s.file = "";
        QTest::newRow("photo, ended, no photo") << s << "PhotoCat.png" << kInside << 0;
        s.file = "corrupt";
        QTest::newRow("photo, ended, corrupt") << s << "PhotoCat.png" << kInside << 1;
        s.file = "huge";
        QTest::newRow("photo, ended, huge") << s << "PhotoCat.png" << kInside << 1;

        // 4: custom category
        s = {};
        s.wordsource = 4;
        s.category = "good";
        s.file = "good";
        QTest::newRow("custom, in game") << s << "category" << kInside << 0;
        s.category = "";
        QTest::newRow("custom, in game, no category picture") << s << "CustomCat" << customCat << 0;
        s.category = "corrupt";
        QTest::newRow("custom, in game, corrupt category picture") << s << "CustomCat" << customCat << 0;
        s.category = "good";
        s.ended = true;
        QTest::newRow("custom, ended, stretched without stretchphotos") << s << "user" << kInside << 0;
        s.file = "";
        QTest::newRow("custom, ended, no word picture") << s << "CustomCat" << customCat << 0;
        s.file = "good";
        s.picName = "";
        QTest::newRow("custom, ended, word names no picture") << s << "CustomCat" << customCat << 0;
        for (const char *kind : {"corrupt", "huge", "folder", "fifo"}) {
            s.picName = "robin";
            s.file = QString::fromLatin1(kind);
            QTest::addRow("custom, ended, %s", kind) << s << "CustomCat" << customCat << 0;
        }
        s.file = "good";
        s.picName = "../robin";  // the file exists beside the custom folder
        QTest::newRow("custom, ended, name leaves the folder") << s << "CustomCat" << customCat << 0;
        s.picName = "ROOT/robin";  // an absolute path to an existing picture
        QTest::newRow("custom, ended, absolute name") << s << "CustomCat" << customCat << 0;

        // other values
        for (int source : {5, -1}) {
            s = {};
            s.wordsource = source;
            QTest::addRow("word source %d", source) << s << "orblogo82x82.jpg" << kInside << 0;
        }
    }
    void wordSources()
    {
        QFETCH(Scenario, scenario);
        QFETCH(QString, shows);
        QFETCH(QRect, where);
        QFETCH(int, beeps);
        AreaFixture f;
        Game &g = f.game;
        const QString docs = f.platform.documents;
        const QString customFolder = docs + QStringLiteral("/QuillgroveCustomFolder");
        QDir().mkpath(customFolder);

        g.ps.wordsource = scenario.wordsource;
        g.ps.stretchphotos = scenario.stretch ? 1 : 0;
        g.TimeToUseEnterPictureFlag = scenario.ended && scenario.enterFlag;
        g.TimeToUsePhotoPictureFlag = g.TimeToUseCustomPictureFlag = scenario.ended;
        g.EnterPictureFlag = scenario.enterFlag;
        g.ps.customcatindex = 0;
        g.CustomCategories[0] = QStringLiteral("Birds");
        QString picName = scenario.picName;
        if (picName.startsWith(QLatin1String("ROOT/")))
            picName = customFolder + picName.mid(4);  // an absolute path that exists
        g.thenextpicname = picName;

        QString ownFile;
        if (scenario.wordsource == 4) {
            // the word's picture where its name points (also outside the folder, to show it is not opened)
            ownFile = QDir(customFolder).filePath((picName.isEmpty() ? QStringLiteral("x") : picName) + ".jpg");
            if (picName.startsWith(QLatin1Char('/')))
                ownFile = picName + ".jpg";
            if (!scenario.category.isEmpty())
                makeFile(customFolder + "/Birds-p.jpg", scenario.category, kCategoryColour);
        } else {
            ownFile = docs + QStringLiteral("/pictures/own.jpg");
        }
        if (!scenario.file.isEmpty())
            makeFile(ownFile, scenario.file, kUserColour);
        g.EnterPictureFileItem = ownFile;
        g.PhotoPictureFileItem = scenario.file.isEmpty() ? QString() : ownFile;

        // A paint never opens what is not a regular file: a pipe would keep it waiting.
        std::unique_ptr<PipeWatch> pipe;
        if (scenario.file == QLatin1String("fifo"))
            pipe = std::make_unique<PipeWatch>(ownFile);
        // The first paint never shows the player's picture: it is decoded away from this thread.
        const QImage first = render(board::paintCatPictArea, kSize, g);
        QVERIFY(boundsOf(first, kUserColour, 8).isEmpty());
        const QImage painted = renderDecoded(f);
        verifyBoxAndOutline(painted, painted.pixel(1, 1));
        const QRgb colour = shows == QLatin1String("user")       ? kUserColour
                            : shows == QLatin1String("category") ? kCategoryColour
                                                                 : colourOf(qPrintable(shows));
        const QRect found = boundsOf(painted, colour, 8);
        if (shows == QLatin1String("CustomCat")) {
            // centred at a half pixel: either neighbour is fine
            QCOMPARE(found.size(), where.size());
            QVERIFY2(qAbs(found.left() - where.left()) <= 1 && qAbs(found.top() - where.top()) <= 1,
                     qPrintable(QStringLiteral("at %1, %2").arg(found.left()).arg(found.top())));
        } else {
            QCOMPARE(found, where);
        }
        QCOMPARE(f.log.count("beep"), beeps);
        // Each later repaint beeps again while the missing picture is due.
        render(board::paintCatPictArea, kSize, g);
        QCOMPARE(f.log.count("beep"), 2 * beeps);
        if (pipe)
            QVERIFY2(!pipe->stop(), "a paint opened the pipe for reading");
    }

    // While the word's own picture is being decoded the area goes on showing what it showed
    // during the game, without a beep, and asks to be painted again once the picture is ready.
    void pictureNotReadyShowsTheCategoryPicture_data()
    {
        QTest::addColumn<int>("wordsource");
        QTest::addColumn<QString>("meanwhile");  // a picture of the Resources folder or "category"
        QTest::newRow("entered word") << 0 << "EnterWordCat.png";
        QTest::newRow("photo") << 2 << "PhotoCat.png";
        QTest::newRow("custom word") << 4 << "category";
    }
    void pictureNotReadyShowsTheCategoryPicture()
    {
        QFETCH(int, wordsource);
        QFETCH(QString, meanwhile);
        AreaFixture f;
        Game &g = f.game;
        const QString customFolder = f.platform.documents + QStringLiteral("/QuillgroveCustomFolder");
        QDir().mkpath(customFolder);
        writePicture(customFolder + QStringLiteral("/Birds-p.jpg"), {640, 480}, kCategoryColour);
        const QString own = wordsource == 4 ? customFolder + QStringLiteral("/robin.jpg")
                                            : f.platform.documents + QStringLiteral("/own.jpg");
        writePicture(own, {640, 480}, kUserColour);
        g.ps.wordsource = wordsource;
        g.ps.stretchphotos = 1;
        g.ps.customcatindex = 0;
        g.CustomCategories[0] = QStringLiteral("Birds");
        g.thenextpicname = QStringLiteral("robin");
        g.EnterPictureFlag = true;
        g.EnterPictureFileItem = g.PhotoPictureFileItem = own;
        const QRgb during = meanwhile == QLatin1String("category") ? kCategoryColour : colourOf(qPrintable(meanwhile));
        QCOMPARE(boundsOf(renderDecoded(f), during, 8), kInside);  // the game

        g.TimeToUseEnterPictureFlag = g.TimeToUsePhotoPictureFlag = g.TimeToUseCustomPictureFlag = true;
        f.log.clear();
        const QImage waiting = render(board::paintCatPictArea, kSize, g);
        QCOMPARE(boundsOf(waiting, during, 8), kInside);
        QVERIFY(f.log.only({"beep"}).isEmpty());
        QVERIFY(QTest::qWaitFor([&] { return f.log.entries().contains(QStringLiteral("mark CatPictArea")); }, 20000));
        QCOMPARE(boundsOf(render(board::paintCatPictArea, kSize, g), kUserColour, 8), kInside);
    }

    // The built-in category's picture, or the logo where it has none.
    void builtInCategory_data()
    {
        QTest::addColumn<qint64>("index");
        QTest::addColumn<bool>("ended");
        QTest::addColumn<QRgb>("colour");
        QTest::newRow("first") << qint64(0) << false << QRgb(0x112233);
        QTest::newRow("third, ended") << qint64(2) << true << QRgb(0x445566);
        QTest::newRow("without picture") << qint64(1) << false << colourOf("orblogo82x82.jpg");
        QTest::newRow("beyond the list") << qint64(3) << false << colourOf("orblogo82x82.jpg");
    }
    void builtInCategory()
    {
        QFETCH(qint64, index);
        QFETCH(bool, ended);
        QFETCH(QRgb, colour);
        AreaFixture f;
        const auto plain = [](QSize size, QRgb c) {
            QImage image(size, QImage::Format_RGB32);
            image.fill(c);
            return image;
        };
        f.game.BuiltInPictures = {plain({300, 151}, 0x112233), QImage(), plain({120, 60}, 0x445566)};
        f.game.ps.wordsource = 3;
        f.game.ps.builtincatindex = int(index);
        f.game.TimeToUsePhotoPictureFlag = f.game.TimeToUseCustomPictureFlag = ended;
        const QImage painted = render(board::paintCatPictArea, kSize, f.game);
        verifyBoxAndOutline(painted, painted.pixel(1, 1));
        QCOMPARE(boundsOf(painted, colour, 8), kInside);
    }

    // A decoded picture serves the paints while its file is unchanged; a file replaced by another
    // picture of the same byte size with the old modification time put back (cp -p, tar, sync
    // tools) shows the new picture at the next paint.
    void replacedPictureShowsAtTheNextPaint_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("unchanged") << "none";
        QTest::newRow("rewritten in place") << "in place";
        QTest::newRow("replaced by another file") << "renamed over";
    }
    void replacedPictureShowsAtTheNextPaint()
    {
        QFETCH(QString, change);
        AreaFixture f;
        const QString path = f.platform.documents + QStringLiteral("/photo.bmp");
        writePicture(path, {200, 100}, kUserColour);
        f.game.ps.wordsource = 2;
        f.game.PhotoPictureFileItem = path;
        f.game.TimeToUsePhotoPictureFlag = true;
        QVERIFY(!boundsOf(renderDecoded(f), kUserColour).isEmpty());

        struct stat before {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &before), 0);
        const QDateTime written = QFileInfo(path).lastModified();
        const auto putTimeBack = [&written](const QString &file) {
            QFile handle(file);
            QVERIFY(handle.open(QIODevice::ReadWrite));
            QVERIFY(handle.setFileTime(written, QFileDevice::FileModificationTime));
        };
        if (change == QLatin1String("in place")) {
            // The same file (inode) rewritten; its change time moves on with the clock's tick.
            struct stat after {};
            do {
                writePicture(path, {200, 100}, kOtherColour);
                putTimeBack(path);
                QCOMPARE(::stat(QFile::encodeName(path).constData(), &after), 0);
            } while (after.st_ctim.tv_sec == before.st_ctim.tv_sec && after.st_ctim.tv_nsec == before.st_ctim.tv_nsec);
            QCOMPARE(after.st_ino, before.st_ino);
        } else if (change == QLatin1String("renamed over")) {
            const QString other = f.platform.documents + QStringLiteral("/other.bmp");
            writePicture(other, {200, 100}, kOtherColour);
            putTimeBack(other);
            QCOMPARE(::rename(QFile::encodeName(other).constData(), QFile::encodeName(path).constData()), 0);
        }
        QCOMPARE(QFileInfo(path).size(), qint64(before.st_size));
        QCOMPARE(QFileInfo(path).lastModified(), written);

        const QImage painted = render(board::paintCatPictArea, kSize, f.game);
        if (change == QLatin1String("none")) {
            QVERIFY(!board::userPicturesDecoding());  // served by the kept picture
            QVERIFY(!boundsOf(painted, kUserColour).isEmpty());
        } else {
            QVERIFY(boundsOf(painted, kUserColour).isEmpty());
            QVERIFY(!boundsOf(renderDecoded(f), kOtherColour).isEmpty());
        }
    }

    // A large photo, up to today's phone cameras, shows at the end of its word, fitted by its own
    // size though it is kept reduced.
    void largePhotoIsFittedBySize_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("phoneCamera");  // written by the flat JPEG writer
        QTest::addColumn<QRect>("where");
        QTest::newRow("12 megapixels") << QSize(4000, 3000) << false << QRect(52, 2, 196, 147);
        // 9000 × (147 / 9000) falls a pixel short.
        QTest::newRow("108 megapixels") << QSize(12000, 9000) << true << QRect(52, 2, 195, 146);
        QTest::newRow("200 megapixels") << QSize(16320, 12240) << true << QRect(52, 2, 196, 147);
    }
    void largePhotoIsFittedBySize()
    {
        QFETCH(QSize, size);
        QFETCH(bool, phoneCamera);
        QFETCH(QRect, where);
        AreaFixture f;
        const QString path = f.platform.documents + QStringLiteral("/large.jpg");
        if (phoneCamera)
            QVERIFY(testpictures::writeFlatJpeg(path, size, kUserColour));
        else
            writePicture(path, size, kUserColour);
        bool pending = false;
        board::openUserPictureInBackground(path, {}, pending);
        QVERIFY(QTest::qWaitFor([] { return !board::userPicturesDecoding(); }, 20000));
        const board::UserPicture picture = board::openUserPictureInBackground(path, {}, pending);
        QVERIFY(!pending);
        QCOMPARE(picture.naturalSize, size);
        QVERIFY(picture.image.width() <= 2048 && picture.image.height() <= 2048);
        f.game.ps.wordsource = 2;
        f.game.ps.stretchphotos = 0;
        f.game.PhotoPictureFileItem = path;
        f.game.TimeToUsePhotoPictureFlag = true;
        QCOMPARE(boundsOf(renderDecoded(f), kUserColour, 8), where);
        QCOMPARE(f.log.entries(), QStringList());  // no beep: the photo showed
    }

    // Names from custom word files stay inside the custom folder.
    void customFolderNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("plain") << "robin.jpg" << true;
        QTest::newRow("blanks and accents") << "Mötley Crüe-p.jpg" << true;
        QTest::newRow("only the extension") << ".jpg" << true;
        QTest::newRow("dots in the name") << "...jpg" << true;
        QTest::newRow("parent") << "../robin.jpg" << false;
        QTest::newRow("sub-folder") << "birds/robin.jpg" << false;
        QTest::newRow("absolute") << "/etc/passwd" << false;
        QTest::newRow("backslash") << "..\\robin.jpg" << false;
        QTest::newRow("resource") << ":/robin.jpg" << false;
        QTest::newRow("resource without slash") << ":robin.jpg" << false;
        QTest::newRow("dot dot") << ".." << false;
        QTest::newRow("empty") << "" << false;
    }
    void customFolderNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, allowed);
        const QString path = board::customFolderFile(QStringLiteral("/home/player/Documents"), name);
        QCOMPARE(path, allowed ? QStringLiteral("/home/player/Documents/QuillgroveCustomFolder/") + name : QString());
        QCOMPARE(board::customFolderFile(QString(), QStringLiteral("robin.jpg")), QString());
    }

    // After a game a click starts the next one; during a game it does nothing. Both take the press.
    void press()
    {
        AreaFixture f;
        QVERIFY(f.game.CatPictArea_MouseDown(10, 10));
        QCOMPARE(f.log.entries(), QStringList());
        f.enterContinueState();
        QVERIFY(f.game.CatPictArea_MouseDown(10, 10));
        QVERIFY(f.nextGameStarted());
        QVERIFY(f.log.only({"play", "beep"}).isEmpty());
    }
};

QTEST_MAIN(TestCategoryPicture)
#include "tst_categorypicture.moc"
