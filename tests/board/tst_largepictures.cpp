// Pictures kept cheaply and drawn late: the category pictures are read at start-up but decoded
// when first drawn, a large photo is decoded in the background (the window goes on answering),
// and a picture stretched over a large area is kept scaled without ever showing a stale one.

#include "PictureFiles.h"
#include "ProcessFigures.h"
#include "board/OtherAreasSupport.h"

#include "board/AreaContents.h"
#include "board/Painters.h"
#include "board/PictureDecoding.h"
#include "words/BuiltinCatalogue.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QRandomGenerator>

using namespace testsupport;

namespace {

const QSize kSize(300, 151);
const QRect kInside(1, 1, 298, 149);
constexpr QRgb kCategoryColour = 0x3366AA;
constexpr QRgb kUserColour = 0xE0A030;
constexpr qint64 kMiB = 1024 * 1024;

// A picture of noise, saved so that its file is large (over 2 MiB, a real photo's size), with a
// solid block of colour in its middle third.
void writeLargePicture(const QString &path, QRgb colour)
{
    QImage image(1400, 1000, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, random.generate() | 0xFF000000);
    for (int y = 333; y < 666; ++y)
        for (int x = 466; x < 933; ++x)
            image.setPixel(x, y, colour);
    QImageWriter writer(path, "png");
    writer.setCompression(0);
    QVERIFY(writer.write(image));
    QVERIFY(QFileInfo(path).size() > 2 * 1024 * 1024);
}

// The start of a PNG file, up to where its picture's data would begin: what a reader knows of
// the picture before reading any of it.
QByteArray pngHeader(QSize size, int bits, bool alpha)
{
    return testpictures::pngStart(size, bits, alpha) + testpictures::pngChunk("IDAT", {});
}

} // namespace

Q_DECLARE_METATYPE(board::decoding::DecodeTurn)

class TestLargePictures : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { board::forgetUserPictures(); }

    // A category picture is read when the catalogue is set up: taken away afterwards, it still
    // draws; missing then, it stays absent for the run even when its file comes back.
    void categoryPicturesAreReadAtStartUp_data()
    {
        QTest::addColumn<bool>("presentAtStartUp");
        QTest::addColumn<bool>("presentAtDraw");
        QTest::addColumn<bool>("drawn");
        QTest::newRow("read, then removed") << true << false << true;
        QTest::newRow("read, still there") << true << true << true;
        QTest::newRow("missing, then put back") << false << true << false;
    }
    void categoryPicturesAreReadAtStartUp()
    {
        QFETCH(bool, presentAtStartUp);
        QFETCH(bool, presentAtDraw);
        QFETCH(bool, drawn);
        AreaFixture f;
        const QString path = QDir(f.platform.resources).filePath(QStringLiteral("r2149.png"));
        QImage picture(200, 100, QImage::Format_RGB32);
        picture.fill(kCategoryColour);
        if (presentAtStartUp)
            QVERIFY(picture.save(path, "PNG"));
        f.game.fillBuiltInCatalogue();
        QFile::remove(path);
        if (presentAtDraw)
            QVERIFY(picture.save(path, "PNG"));
        assets::setFolders(&f.platform);  // the catalogue itself forgets what it kept
        f.game.ps.wordsource = 3;
        f.game.ps.builtincatindex = 0;    // Anatomy, r2149.png
        const QImage painted = render(board::paintCatPictArea, kSize, f.game);
        QCOMPARE(boundsOf(painted, kCategoryColour, 8), drawn ? kInside : QRect());
        QCOMPARE(boundsOf(painted, colourOf("orblogo82x82.jpg"), 8).isEmpty(), drawn);
    }

    // The game's own picture rewritten shorter in place before it was first drawn (a rebuild
    // while the game runs) is read as it is now, never from past the end of the file.
    void categoryPictureCutShorterIsReadAgain_data()
    {
        QTest::addColumn<bool>("empty");
        QTest::newRow("another, smaller picture") << false;
        QTest::newRow("cut to nothing") << true;
    }
    void categoryPictureCutShorterIsReadAgain()
    {
        QFETCH(bool, empty);
        AreaFixture f;
        const QString path = QDir(f.platform.resources).filePath(QStringLiteral("r2149.png"));
        QImage noisy(400, 300, QImage::Format_RGB32);
        QRandomGenerator random(3);
        for (int y = 0; y < noisy.height(); ++y)
            for (int x = 0; x < noisy.width(); ++x)
                noisy.setPixel(x, y, random.generate() | 0xFF000000);
        QVERIFY(noisy.save(path, "PNG"));
        f.game.fillBuiltInCatalogue();
        QByteArray smaller;
        if (!empty) {
            QImage plain(200, 100, QImage::Format_RGB32);
            plain.fill(kCategoryColour);
            QBuffer buffer(&smaller);
            QVERIFY(buffer.open(QIODevice::WriteOnly));
            QVERIFY(plain.save(&buffer, "PNG"));
        }
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));  // the same file, shorter
        QCOMPARE(file.write(smaller), smaller.size());
        file.close();
        f.game.ps.wordsource = 3;
        f.game.ps.builtincatindex = 0;
        const QImage painted = render(board::paintCatPictArea, kSize, f.game);
        if (empty)
            QVERIFY(!boundsOf(painted, colourOf("orblogo82x82.jpg"), 8).isEmpty());
        else
            QCOMPARE(boundsOf(painted, kCategoryColour, 8), kInside);
    }

    // Bytes that are no picture draw the fallback picture, as a missing one does.
    void unreadableCategoryPictureDrawsTheFallback()
    {
        AreaFixture f;
        QFile file(QDir(f.platform.resources).filePath(QStringLiteral("r2149.png")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a picture at all");
        file.close();
        f.game.fillBuiltInCatalogue();
        QVERIFY(!f.game.BuiltInPictures[0].isNull());  // nothing decoded yet
        f.game.ps.wordsource = 3;
        f.game.ps.builtincatindex = 0;
        const QImage painted = render(board::paintCatPictArea, kSize, f.game);
        QVERIFY(!boundsOf(painted, colourOf("orblogo82x82.jpg"), 8).isEmpty());
        QVERIFY(f.game.BuiltInPictures[0].isNull());
        QVERIFY(f.log.only({"beep"}).isEmpty());
    }

    // A large photo shown at the end of a game: the area goes on showing the photo category's
    // picture (no beep) while it decodes in the background, asks to be painted again when it is
    // ready, and then shows it.
    void largePhotoIsDecodedInTheBackground()
    {
        AreaFixture f;
        const QString path = f.platform.documents + QStringLiteral("/Everest.png");
        writeLargePicture(path, kUserColour);
        f.game.ps.wordsource = 2;
        f.game.ps.stretchphotos = 1;
        f.game.PhotoPictureFileItem = path;
        f.game.TimeToUsePhotoPictureFlag = true;

        const QImage waiting = render(board::paintCatPictArea, kSize, f.game);
        verifyBoxAndOutline(waiting, 0xFF000000 | colourOf("PhotoCat.png"));
        QVERIFY(boundsOf(waiting, kUserColour, 8).isEmpty());
        QCOMPARE(boundsOf(waiting, colourOf("PhotoCat.png"), 8), kInside);
        QVERIFY(f.log.only({"beep"}).isEmpty());

        QVERIFY(QTest::qWaitFor([&] { return f.log.entries().contains(QStringLiteral("mark CatPictArea")); }, 10000));
        const QImage shown = render(board::paintCatPictArea, kSize, f.game);
        const QRect block = boundsOf(shown, kUserColour, 8);
        QVERIFY(block.isValid());
        QVERIFY(qAbs(block.center().x() - 150) <= 3 && qAbs(block.center().y() - 75) <= 3);
    }

    // Progressive photos as editors and optimisers save them, up to 108 megapixels with their
    // colour at half size and 48 with it at full size, show at the end of their word, fitted by
    // their own size, with no beep.
    void progressivePhotosShow_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("subsampled");
        QTest::newRow("24 megapixels, 4:4:4") << QSize(6000, 4000) << false;
        QTest::newRow("108 megapixels, 4:2:0") << QSize(12000, 9000) << true;
    }
    void progressivePhotosShow()
    {
        QFETCH(QSize, size);
        QFETCH(bool, subsampled);
        AreaFixture f;
        const QString path = f.platform.documents + QStringLiteral("/Everest.jpg");
        QVERIFY(testpictures::writeJpeg(
            path, {size, {{0, kUserColour}}, subsampled, testpictures::JpegScans::Progressive}));
        f.game.ps.wordsource = 2;
        f.game.ps.stretchphotos = 0;
        f.game.PhotoPictureFileItem = path;
        f.game.TimeToUsePhotoPictureFlag = true;
        render(board::paintCatPictArea, kSize, f.game);
        QVERIFY(QTest::qWaitFor([&] { return f.log.entries().contains(QStringLiteral("mark CatPictArea")); }, 60000));
        const QImage shown = render(board::paintCatPictArea, kSize, f.game);
        QCOMPARE(boundsOf(shown, kUserColour, 8), board::fittedPictureRect(size, kSize.width(), kSize.height()));
        QVERIFY(f.log.only({"beep"}).isEmpty());
    }

    // Photos saved by raw converters, 16 bits a channel (read at 8 bytes a pixel): up to 45
    // million pixels they show at the end of their word, fitted by their own size, with no beep,
    // their decode within the large decode's memory; a larger one gives the photo category's
    // picture and a beep, and is never decoded.
    void sixteenBitPngs_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("alpha");
        QTest::addColumn<bool>("shown");
        QTest::newRow("40 megapixels") << QSize(7744, 5184) << false << true;
        QTest::newRow("45 megapixels, with alpha") << QSize(8256, 5504) << true << true;
        QTest::newRow("46 megapixels") << QSize(8288, 5520) << false << false;
    }
    void sixteenBitPngs()
    {
        QFETCH(QSize, size);
        QFETCH(bool, alpha);
        QFETCH(bool, shown);
        AreaFixture f;
        const QString path = f.platform.documents + QStringLiteral("/Matterhorn.png");
        QVERIFY(testpictures::writeFlatPng16(path, size, QRgba64::fromRgba64(0xE0E0, 0xA0A0, 0x3030, 0xFFFF), alpha));
        QVERIFY(QFileInfo(path).size() < 2'000'000);
        f.game.ps.wordsource = 2;
        f.game.ps.stretchphotos = 0;
        f.game.PhotoPictureFileItem = path;
        f.game.TimeToUsePhotoPictureFlag = true;
        using namespace processfigures;
        const bool measured = resetPeakMemory();
        const qint64 before = statusBytes("VmRSS");
        render(board::paintCatPictArea, kSize, f.game);
        QVERIFY(QTest::qWaitFor([&] { return f.log.entries().contains(QStringLiteral("mark CatPictArea")); }, 60000));
        const qint64 peak = statusBytes("VmHWM") - before;
        const QImage painted = render(board::paintCatPictArea, kSize, f.game);
        if (!shown) {
            QCOMPARE(boundsOf(painted, colourOf("PhotoCat.png"), 8), kInside);
            QCOMPARE(f.log.only({"beep"}), QStringList{QStringLiteral("beep")});
            QVERIFY2(!measured || peak < 16 * kMiB, qPrintable(QStringLiteral("%1 MiB at the peak").arg(peak / kMiB)));
            return;
        }
        QCOMPARE(boundsOf(painted, kUserColour, 8), board::fittedPictureRect(size, kSize.width(), kSize.height()));
        QVERIFY(f.log.only({"beep"}).isEmpty());
        if (measured)
            QVERIFY2(peak <= board::decoding::kLargeDecodeMemory,
                     qPrintable(QStringLiteral("%1 MiB at the peak").arg(peak / kMiB)));
    }

    // The turn a picture is decoded in is told by its header: a PNG read at 8 bytes a pixel (16
    // bits a channel) needs twice what one of 8 bits needs, so from about 12 million pixels it
    // waits for the large decode's turn, one at a time, where one of 8 bits still decodes beside
    // another; past the large decode's memory, or 64 million pixels, it is not read at all.
    void theTurnOfADecodeIsToldByTheHeader_data()
    {
        using board::decoding::DecodeTurn;
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("bits");  // a channel
        QTest::addColumn<bool>("alpha");
        QTest::addColumn<DecodeTurn>("turn");
        QTest::newRow("8 bits, 20 megapixels") << QSize(5472, 3648) << 8 << false << DecodeTurn::Ordinary;
        QTest::newRow("8 bits, 64 megapixels") << QSize(8000, 8000) << 8 << true << DecodeTurn::Large;
        QTest::newRow("8 bits, 65 megapixels") << QSize(8063, 8063) << 8 << false << DecodeTurn::Refused;
        QTest::newRow("16 bits, 10 megapixels") << QSize(3872, 2592) << 16 << false << DecodeTurn::Ordinary;
        QTest::newRow("16 bits, 13 megapixels") << QSize(4416, 2944) << 16 << false << DecodeTurn::Large;
        QTest::newRow("16 bits, 20 megapixels, with alpha") << QSize(5472, 3648) << 16 << true << DecodeTurn::Large;
        QTest::newRow("16 bits, 24 megapixels") << QSize(6000, 4000) << 16 << false << DecodeTurn::Large;
        QTest::newRow("16 bits, 45 megapixels") << QSize(8256, 5504) << 16 << true << DecodeTurn::Large;
        QTest::newRow("16 bits, 46 megapixels") << QSize(8288, 5520) << 16 << false << DecodeTurn::Refused;
    }
    void theTurnOfADecodeIsToldByTheHeader()
    {
        QFETCH(QSize, size);
        QFETCH(int, bits);
        QFETCH(bool, alpha);
        QFETCH(board::decoding::DecodeTurn, turn);
        QByteArray header = pngHeader(size, bits, alpha);
        QBuffer file(&header);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QImageReader reader(&file);
        QCOMPARE(reader.size(), size);
        QCOMPARE(board::decoding::turnToRead(reader, reader.size()), turn);
    }

    // Decoding started with the game leaves the picture ready for its end; what was under way
    // when the pictures were forgotten is never kept.
    void prefetchAndForget()
    {
        AreaFixture f;
        const QString path = f.platform.documents + QStringLiteral("/Nile.png");
        writeLargePicture(path, kUserColour);
        bool pending = true;

        board::prefetchUserPicture(path);
        QVERIFY(QTest::qWaitFor(
            [&] { return !board::openUserPictureInBackground(path, {}, pending).isNull() && !pending; }, 10000));

        board::forgetUserPictures();
        bool called = false;
        board::openUserPictureInBackground(path, [&called] { called = true; }, pending);
        QVERIFY(pending);
        board::forgetUserPictures();
        QTest::qWait(1500);
        QVERIFY(!called);
        board::openUserPictureInBackground(path, {}, pending);
        QVERIFY(pending);  // decoded afresh: the forgotten result was not kept
    }

    // Stretched over a large area, a picture is kept scaled; another picture, or the same one
    // changed, never shows the kept one.
    void stretchedPicturesNeverShowAStaleScaling()
    {
        const QSize large(1200, 700);
        QImage first(100, 50, QImage::Format_RGB32);
        first.fill(0x204060);
        QImage second(100, 50, QImage::Format_RGB32);
        second.fill(0x604020);
        const auto draw = [&large](const QImage &picture) {
            QImage target(large, QImage::Format_RGB32);
            target.fill(Qt::magenta);
            QPainter painter(&target);
            board::drawPictureStretched(painter, QRect(QPoint(0, 0), large), picture);
            painter.end();
            return target;
        };
        QCOMPARE(boundsOf(draw(first), 0x204060, 4), QRect(QPoint(0, 0), large));
        QCOMPARE(boundsOf(draw(second), 0x604020, 4), QRect(QPoint(0, 0), large));
        first.fill(0x10A010);  // changed in place
        QCOMPARE(boundsOf(draw(first), 0x10A010, 4), QRect(QPoint(0, 0), large));
    }
};

QTEST_MAIN(TestLargePictures)
#include "tst_largepictures.moc"
