// What a photo's own file says of it, as the game reads it: which way it stands (the first
// well-formed Exif block among the markers before the picture's data), its colours when stored in
// four inks, and its size when it is far wider than high or higher than wide.

#include "PictureFiles.h"
#include "board/AreaContents.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>

Q_DECLARE_METATYPE(testpictures::JpegScans)

namespace {

// The picture the game keeps of the file, once its decode is done.
board::UserPicture decodedPicture(const QString &path)
{
    bool pending = false;
    board::openUserPictureInBackground(path, {}, pending);
    if (!QTest::qWaitFor([] { return !board::userPicturesDecoding(); }, 60000))
        return {};
    return board::openUserPictureInBackground(path, {}, pending);
}

bool near(QRgb a, QRgb b, int by = 6)
{
    return qAbs(qRed(a) - qRed(b)) <= by && qAbs(qGreen(a) - qGreen(b)) <= by && qAbs(qBlue(a) - qBlue(b)) <= by;
}

QString colourText(QRgb colour) { return QStringLiteral("#%1").arg(colour & 0xFFFFFF, 6, 16, QChar(u'0')); }

// An Exif block with its orientation, spoilt: its TIFF header's 42 gone, or its first directory
// counting more entries than the block holds.
QByteArray withoutThe42(int orientation)
{
    QByteArray body = testpictures::exifBlock(orientation);
    body[8] = 43;
    return body;
}
QByteArray runningPastItsEnd(int orientation)
{
    QByteArray body = testpictures::exifBlock(orientation);
    body[14] = 3;  // three entries; the block holds one
    return body;
}

// An Exif block whose first directory is said to start at 4, inside the TIFF header itself: read
// from there, its second entry would be an orientation tag.
QByteArray aDirectoryInsideTheHeader(int orientation)
{
    QByteArray tiff("II\x2A\0\x04\0\0\0", 8);  // the directory at 4, whose count of entries reads 4
    tiff += QByteArray(10, 0);                      // the rest of the first entry
    tiff += QByteArray("\x12\x01\x03\0\x01\0\0\0", 8) + char(orientation) + QByteArray(3, 0);
    tiff += QByteArray(2 * 12 + 4, 0);              // two more entries, no next directory
    return QByteArray("Exif\0\0", 6) + tiff;
}

} // namespace

class TestPhotoReader : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { board::forgetUserPictures(); }

    // A photo stands the way it was taken, as its Exif orientation says: the band at the top of
    // the picture as stored ends up where the camera's top was. Only a block before the picture's
    // data counts, the first well-formed one; a malformed one counts as none.
    void photosStandTheWayTheyWereTaken_data()
    {
        QTest::addColumn<testpictures::JpegScans>("scans");
        QTest::addColumn<QByteArrayList>("before");  // Exif blocks before the picture's data
        QTest::addColumn<QByteArray>("after");       // one after its first scan, or none
        QTest::addColumn<int>("standing");           // the orientation it is to stand by
        using testpictures::exifBlock;
        using testpictures::JpegScans;
        const JpegScans sequential = JpegScans::Sequential;
        QTest::newRow("as stored") << sequential << QByteArrayList{exifBlock(1)} << QByteArray() << 1;
        QTest::newRow("upside down") << sequential << QByteArrayList{exifBlock(3)} << QByteArray() << 3;
        QTest::newRow("turned clockwise") << sequential << QByteArrayList{exifBlock(6)} << QByteArray() << 6;
        QTest::newRow("turned anticlockwise") << sequential << QByteArrayList{exifBlock(8)} << QByteArray() << 8;
        QTest::newRow("big-endian numbers") << sequential << QByteArrayList{exifBlock(6, true)} << QByteArray() << 6;
        QTest::newRow("a later block does not override the first")
            << sequential << QByteArrayList{exifBlock(6), exifBlock(3)} << QByteArray() << 6;
        QTest::newRow("the first block has no orientation")
            << sequential << QByteArrayList{exifBlock(0), exifBlock(6)} << QByteArray() << 1;
        QTest::newRow("no 42 in the TIFF header") << sequential << QByteArrayList{withoutThe42(6)} << QByteArray() << 1;
        QTest::newRow("a first directory inside the TIFF header")
            << sequential << QByteArrayList{aDirectoryInsideTheHeader(6)} << QByteArray() << 1;
        QTest::newRow("a directory running past the block's end")
            << sequential << QByteArrayList{runningPastItsEnd(6)} << QByteArray() << 1;
        QTest::newRow("a malformed block, then a good one")
            << sequential << QByteArrayList{withoutThe42(3), exifBlock(6)} << QByteArray() << 6;
        QTest::newRow("after the picture's data") << sequential << QByteArrayList{} << exifBlock(6) << 1;
        QTest::newRow("between the scans of a progressive photo")
            << JpegScans::Progressive << QByteArrayList{} << exifBlock(6) << 1;
    }
    void photosStandTheWayTheyWereTaken()
    {
        QFETCH(testpictures::JpegScans, scans);
        QFETCH(QByteArrayList, before);
        QFETCH(QByteArray, after);
        QFETCH(int, standing);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("turned.jpg"));
        const QRgb top = qRgb(0x30, 0x60, 0xC0);
        const QRgb rest = qRgb(0xE0, 0xA0, 0x30);
        testpictures::JpegPlan plan{QSize(4000, 2000), {{0, top}, {400, rest}}, true, scans};
        for (const QByteArray &block : before)
            plan.exifBlocks.append({testpictures::ExifAt::BeforePicture, block});
        if (!after.isEmpty())
            plan.exifBlocks.append({testpictures::ExifAt::AfterFirstScan, after});
        QVERIFY(testpictures::writeJpeg(path, plan));
        const board::UserPicture picture = decodedPicture(path);
        QVERIFY(!picture.isNull());
        const bool quarter = standing >= 5;
        QCOMPARE(picture.image.size(), quarter ? QSize(512, 1024) : QSize(1024, 512));
        QCOMPARE(picture.naturalSize, quarter ? QSize(2000, 4000) : QSize(4000, 2000));
        // Where the camera's top was: the top band there, the rest on the opposite side.
        const QPoint topAt = standing == 1 ? QPoint(512, 20) : standing == 3 ? QPoint(512, 490)
                           : standing == 6 ? QPoint(490, 512) : QPoint(20, 512);
        const QPoint restAt = standing == 1 ? QPoint(512, 490) : standing == 3 ? QPoint(512, 20)
                            : standing == 6 ? QPoint(20, 512) : QPoint(490, 512);
        QVERIFY2(near(picture.image.pixel(topAt), top), qPrintable(colourText(picture.image.pixel(topAt))));
        QVERIFY2(near(picture.image.pixel(restAt), rest), qPrintable(colourText(picture.image.pixel(restAt))));
    }

    // Four-colour photos, their inks stored inverted as Adobe's programs save them, show in their
    // colours: the black ink darkens the other three.
    void fourColourPhotos_data()
    {
        QTest::addColumn<QByteArray>("stored");  // cyan, magenta, yellow, black
        QTest::addColumn<QRgb>("shown");
        QTest::newRow("no black") << QByteArray("\xC8\x64\x32\xFF", 4) << qRgb(200, 100, 50);
        QTest::newRow("half black") << QByteArray("\xC8\x64\x32\x80", 4) << qRgb(100, 50, 25);
        QTest::newRow("all black") << QByteArray("\xC8\x64\x32\x00", 4) << qRgb(0, 0, 0);
        QTest::newRow("black alone") << QByteArray("\xFF\xFF\xFF\x40", 4) << qRgb(64, 64, 64);
    }
    void fourColourPhotos()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QRgb, shown);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("print.jpg"));
        std::array<quint8, 4> inks{};
        for (std::size_t c = 0; c < inks.size(); ++c)
            inks[c] = quint8(stored[qsizetype(c)]);
        QVERIFY(testpictures::writeFourColourJpeg(path, QSize(64, 48), inks));
        const board::UserPicture picture = decodedPicture(path);
        QVERIFY(!picture.isNull());
        QCOMPARE(picture.image.size(), QSize(64, 48));
        for (const QPoint at : {QPoint(0, 0), QPoint(40, 30), QPoint(63, 47)})
            QVERIFY2(near(picture.image.pixel(at), shown, 2),
                     qPrintable(colourText(picture.image.pixel(at)) + QStringLiteral(" for ") + colourText(shown)));
    }

    // A strip far wider than high (or higher than wide) is kept with its long side whole, at the
    // kept size its proportions give, in its colour.
    void stripsKeepTheirLongSide_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QSize>("kept");
        QTest::newRow("wide") << QSize(1158, 40) << QSize(1024, 35);
        QTest::newRow("tall") << QSize(40, 1158) << QSize(35, 1024);
    }
    void stripsKeepTheirLongSide()
    {
        QFETCH(QSize, size);
        QFETCH(QSize, kept);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("strip.jpg"));
        const QRgb colour = qRgb(0x30, 0x90, 0x60);
        QVERIFY(testpictures::writeFlatJpeg(path, size, colour));
        const board::UserPicture picture = decodedPicture(path);
        QVERIFY(!picture.isNull());
        QCOMPARE(picture.image.size(), kept);
        QCOMPARE(picture.naturalSize, size);
        QVERIFY(near(picture.image.pixel(kept.width() - 1, kept.height() - 1), colour));
    }
};

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    TestPhotoReader test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_photoreader.moc"
