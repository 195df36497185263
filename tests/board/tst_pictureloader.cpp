// The player's pictures under hostile files: every one is decoded away from the user-interface
// thread (the call answers before the decode is done), leaving the game never waits for a decode,
// and a picture kept scaled for a large area has the device's pixels.

#include "PictureFiles.h"
#include "board/AreaContents.h"
#include "board/Painters.h"
#include "support/TestFiles.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QtEndian>
#include <atomic>
#include <cstdio>

using namespace testfiles;

namespace {

// --- Hand-made JPEG files ---

QByteArray segment(quint8 marker, const QByteArray &body)
{
    QByteArray out;
    out.append(char(0xFF)).append(char(marker));
    const quint16 length = qToBigEndian<quint16>(quint16(body.size() + 2));
    out.append(reinterpret_cast<const char *>(&length), 2);
    return out + body;
}

// Entropy-coded bits, most significant first, with the 0xFF bytes stuffed and the last byte
// padded with ones.
class BitWriter {
public:
    void put(quint32 value, int bits)
    {
        for (int i = bits - 1; i >= 0; --i) {
            m_byte = quint8((m_byte << 1) | ((value >> i) & 1));
            if (++m_count == 8)
                flushByte();
        }
    }
    QByteArray finish()
    {
        while (m_count != 0)
            put(1, 1);
        return m_out;
    }

private:
    void flushByte()
    {
        m_out.append(char(m_byte));
        if (m_byte == 0xFF)
            m_out.append(char(0));
        m_byte = 0;
        m_count = 0;
    }
    QByteArray m_out;
    quint8 m_byte = 0;
    int m_count = 0;
};

// A grey progressive JPEG whose header declares width × height, with its first AC scan repeated
// `scans` times: every scan is a few bytes (one end-of-band run covers 32,767 blocks), but the
// decoder visits every block of the picture in each of them.
QByteArray progressiveJpeg(int width, int height, int scans)
{
    QByteArray out("\xFF\xD8", 2);
    out += segment(0xDB, QByteArray(1, 0) + QByteArray(64, 1));
    QByteArray frame(1, 8);
    frame.append(char(height >> 8)).append(char(height)).append(char(width >> 8)).append(char(width));
    frame.append(char(1)).append(char(1)).append(char(0x11)).append(char(0));
    out += segment(0xC2, frame);
    const QByteArray oneCode = QByteArray(1, 1) + QByteArray(15, 0);
    out += segment(0xC4, QByteArray(1, 0x00) + oneCode + QByteArray(1, 0x00));        // DC: difference 0
    out += segment(0xC4, QByteArray(1, 0x10) + oneCode + QByteArray(1, char(0xE0)));  // AC: EOB run
    const qint64 blocks = qint64((width + 7) / 8) * ((height + 7) / 8);
    BitWriter dc;
    for (qint64 i = 0; i < blocks; ++i)
        dc.put(0, 1);
    out += segment(0xDA, QByteArray("\x01\x01\x00\x00\x00\x00", 6)) + dc.finish();
    BitWriter ac;
    for (qint64 i = 0; i < (blocks + 32766) / 32767; ++i) {
        ac.put(0, 1);
        ac.put(0x3FFF, 14);
    }
    const QByteArray scan = segment(0xDA, QByteArray("\x01\x01\x00\x01\x3F\x00", 6)) + ac.finish();
    for (int i = 0; i < scans; ++i)
        out += scan;
    return out + QByteArray("\xFF\xD9", 2);
}

// A GIF whose screen is canvas, larger than its one frame (16 × canvas height, its data cut
// short): the decoder fills the whole screen with the background colour.
QByteArray canvasGif(QSize canvas, QRgb background)
{
    QByteArray out("GIF89a");
    out.append(char(canvas.width())).append(char(canvas.width() >> 8));
    out.append(char(canvas.height())).append(char(canvas.height() >> 8));
    out.append(char(0x80)).append(char(0)).append(char(0));  // two colours, the first as background
    out.append(char(qRed(background))).append(char(qGreen(background))).append(char(qBlue(background)));
    out.append(QByteArray(3, 0));
    out.append(',').append(QByteArray(4, 0));
    out.append(char(16)).append(char(0)).append(char(canvas.height())).append(char(canvas.height() >> 8));
    out.append(char(0));
    out.append(QByteArray("\x02\x01\x2C\x00;", 5));  // clear, end of data
    return out;
}

QByteArray encoded(const QImage &image, const char *format, int quality = -1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    writer.write(image);
    return bytes;
}

QImage noise(QSize size, quint32 seed)
{
    QImage image(size, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, random.generate() | 0xFF000000);
    return image;
}

// --- Leaving while a decode runs (a child process) ---

std::atomic<bool> g_left{false};
std::atomic<int> g_messagesFromElsewhere{0};
Qt::HANDLE g_mainThread = nullptr;

// The child: asks for a picture that takes long to decode, leaves the event loop once the
// decode is under way, then writes the record file (as the game saves its record) and ends. While
// it ends, the decode calls nothing of the application's (such as its logging) from its thread.
int leaveWhileDecoding(int argc, char **argv)
{
    g_mainThread = QThread::currentThreadId();
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &message) {
        if (g_left.load() && QThread::currentThreadId() != g_mainThread)
            ++g_messagesFromElsewhere;
        std::fprintf(stderr, "%s\n", qPrintable(message));
    });
    QGuiApplication app(argc, argv);
    const QString picture = QString::fromLocal8Bit(argv[2]);
    const QString record = QString::fromLocal8Bit(argv[3]);
    bool pending = false;
    board::openUserPictureInBackground(picture, {}, pending);
    if (!pending)
        return 3;  // decoded on this thread
    QTimer::singleShot(200, &app, [] {
        g_left.store(true);
        QCoreApplication::quit();
    });
    app.exec();
    if (!writeFile(record, "saved"))
        return 4;
    if (!board::userPicturesDecoding())
        return 5;  // the decode had ended: it was no test of leaving
    QThread::msleep(300);  // the decode reaches its next read meanwhile
    return g_messagesFromElsewhere.load() == 0 ? 0 : 6;
}

constexpr char kLeaveWhileDecoding[] = "--leave-while-decoding";

} // namespace

class TestPictureLoader : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { board::forgetUserPictures(); }

    // Hostile files, small and large: the call always answers at once with the picture pending,
    // the result comes back later through the event loop, and what decodes is kept reduced. The
    // picture may be a link (to the file written, or elsewhere): a link to a kernel file (/proc,
    // /sys) is refused at once, as a picture that does not open, and nothing is read from it.
    void hostileFilesAreDecodedElsewhere_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("linkTo");  // "" for none, "=" for the file written
        QTest::addColumn<bool>("decodes");
        const QByteArray photo = encoded(noise({640, 480}, 5), "jpeg", 90);
        QImage flat(8000, 8000, QImage::Format_Grayscale8);
        flat.fill(0x80);
        const QString none;
        QTest::newRow("plain small photo") << photo << none << true;
        QTest::newRow("progressive, many scans") << progressiveJpeg(1024, 1024, 3000) << none << true;
        QTest::newRow("huge declared size, few bytes") << progressiveJpeg(5000, 5000, 0).left(30'000) << none << true;
        // Read progressively, its coefficients alone would take 128 MB, whatever size it is read at.
        QTest::newRow("progressive, over the memory budget") << progressiveJpeg(7999, 7999, 0).left(30'000) << none << false;
        QTest::newRow("declared beyond the limit") << progressiveJpeg(32000, 32000, 0).left(2'000) << none << false;
        QTest::newRow("truncated photo") << photo.left(photo.size() / 2) << none << true;
        QTest::newRow("truncated PNG") << encoded(noise({300, 200}, 6), "png").left(20'000) << none << false;
        QTest::newRow("PNG bomb") << encoded(flat, "png") << none << false;  // over the memory budget
        QTest::newRow("not a picture") << QByteArray(5000, 'x') << none << false;
        QTest::newRow("link to a photo") << photo << QStringLiteral("=") << true;
        QTest::newRow("link to a /proc file") << QByteArray() << QStringLiteral("/proc/sys/kernel/ostype") << false;
        QTest::newRow("link to a /sys file") << QByteArray() << QStringLiteral("/sys/devices/system/cpu/online")
                                             << false;
    }
    void hostileFilesAreDecodedElsewhere()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, linkTo);
        QFETCH(bool, decodes);
        QVERIFY(bytes.size() < 300'000);  // the fixtures stay small
        QTemporaryDir dir;
        const QString written = dir.filePath(QStringLiteral("photo.jpg"));
        if (!bytes.isEmpty())
            QVERIFY(writeFile(written, bytes));
        const bool kernelFile = !linkTo.isEmpty() && linkTo != QLatin1String("=");
        if (kernelFile && !QFileInfo(linkTo).isFile())
            QSKIP("this kernel has no such file");
        QString path = written;
        if (!linkTo.isEmpty()) {
            path = dir.filePath(QStringLiteral("link.jpg"));
            QVERIFY(QFile::link(kernelFile ? linkTo : written, path));
        }

        bool ready = false;
        bool pending = false;
        const board::UserPicture waiting =
            board::openUserPictureInBackground(path, [&ready] { ready = true; }, pending);
        if (kernelFile) {
            QVERIFY(!pending);
            QVERIFY(waiting.isNull());
            QVERIFY(!board::userPicturesDecoding());
            return;
        }
        QVERIFY(pending);
        QVERIFY(waiting.isNull());
        QVERIFY(!ready);  // only the event loop hands the result back
        QVERIFY(QTest::qWaitFor([&ready] { return ready; }, 60000));

        const board::UserPicture picture = board::openUserPictureInBackground(path, {}, pending);
        QVERIFY(!pending);
        QCOMPARE(!picture.isNull(), decodes);
        if (decodes) {
            QVERIFY(picture.image.width() <= 1024 && picture.image.height() <= 1024);
            QVERIFY(!picture.naturalSize.isEmpty());
        }
    }

    // Phone photos up to the largest side the JPEG decoder takes are read reduced and kept small,
    // with their own size for the fitting; one whose picture is too large to decode whole even at
    // an eighth is read a band at a time. The colour shows the photo itself was read.
    void largeJpegsAreReadReduced_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("108 megapixels") << QSize(12000, 9000);
        QTest::newRow("200 megapixels") << QSize(16320, 12240);
        QTest::newRow("the decoder's widest") << QSize(65500, 3000);
        QTest::newRow("too large for an eighth at once") << QSize(65500, 65500);
    }
    void largeJpegsAreReadReduced()
    {
        QFETCH(QSize, size);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("phone.jpg"));
        const QRgb colour = qRgb(0xE0, 0xA0, 0x30);
        QVERIFY(testpictures::writeFlatJpeg(path, size, colour));
        QVERIFY(QFileInfo(path).size() < 30'000'000);
        bool pending = false;
        board::openUserPictureInBackground(path, {}, pending);
        QVERIFY(pending);
        QVERIFY(QTest::qWaitFor([] { return !board::userPicturesDecoding(); }, 60000));
        const board::UserPicture picture = board::openUserPictureInBackground(path, {}, pending);
        QVERIFY(!picture.isNull());
        QCOMPARE(picture.naturalSize, size);
        const QSize kept = picture.image.size();
        QVERIFY2(std::max(kept.width(), kept.height()) == 1024, qPrintable(QStringLiteral("%1 x %2").arg(kept.width()).arg(kept.height())));
        QVERIFY(qAbs(double(kept.width()) / kept.height() - double(size.width()) / size.height()) < 0.02 * size.width() / size.height() + 1.0 / kept.height() * size.width() / size.height());
        // Every row of the middle column and the corners: a picture read in bands leaves no gap.
        QList<QPoint> looked{QPoint(0, 0), QPoint(kept.width() - 1, kept.height() - 1)};
        for (int y = 0; y < kept.height(); ++y)
            looked << QPoint(kept.width() / 2, y);
        for (const QPoint &at : looked) {
            const QRgb got = picture.image.pixel(at);
            QVERIFY2(qAbs(qRed(got) - qRed(colour)) <= 6 && qAbs(qGreen(got) - qGreen(colour)) <= 6 &&
                         qAbs(qBlue(got) - qBlue(colour)) <= 6,
                     qPrintable(QStringLiteral("%1 at %2, %3").arg(got, 0, 16).arg(at.x()).arg(at.y())));
        }
    }

    // A GIF's size is its first frame's, but the decoder draws it on its screen, which may be far
    // larger: what is kept is bounded by the picture actually read, and a screen over the memory
    // budget does not open.
    void gifScreenLargerThanItsFrame_data()
    {
        QTest::addColumn<QSize>("canvas");
        QTest::addColumn<bool>("decodes");
        QTest::newRow("within the budget") << QSize(65535, 500) << true;
        QTest::newRow("over the budget") << QSize(65535, 600) << false;
    }
    void gifScreenLargerThanItsFrame()
    {
        QFETCH(QSize, canvas);
        QFETCH(bool, decodes);
        const QRgb colour = qRgb(0x20, 0x80, 0xC0);
        const QByteArray gif = canvasGif(canvas, colour);
        QVERIFY(gif.size() < 100);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("photo.gif"));
        QVERIFY(writeFile(path, gif));
        QBuffer buffer;
        buffer.setData(gif);
        QCOMPARE(QImageReader(&buffer).size(), QSize(16, canvas.height()));  // what the file declares
        bool pending = false;
        board::openUserPictureInBackground(path, {}, pending);
        QVERIFY(pending);
        QVERIFY(QTest::qWaitFor([] { return !board::userPicturesDecoding(); }, 20000));
        const board::UserPicture picture = board::openUserPictureInBackground(path, {}, pending);
        QCOMPARE(!picture.isNull(), decodes);
        if (!decodes)
            return;
        QCOMPARE(picture.naturalSize, canvas);
        QCOMPARE(picture.image.width(), 1024);
        QVERIFY(picture.image.sizeInBytes() <= 1024 * 1024 * 4);
        QCOMPARE(picture.image.pixel(512, picture.image.height() / 2), colour);
    }

    // The process ends at once when it leaves during a decode that would take many seconds, after
    // saving its record; the decode is not waited for, and reports nothing as the process ends.
    void leavingDoesNotWaitForADecode()
    {
        QTemporaryDir dir;
        const QString picture = dir.filePath(QStringLiteral("slow.jpg"));
        QVERIFY(writeFile(picture, progressiveJpeg(4000, 4000, 5000)));
        const QString record = dir.filePath(QStringLiteral("record"));
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(),
                    {QString::fromLatin1(kLeaveWhileDecoding), picture, record});
        QVERIFY(child.waitForStarted());
        if (!child.waitForFinished(20000)) {
            child.kill();
            child.waitForFinished();
            QFAIL("the process went on after leaving");
        }
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        QCOMPARE(readFile(record), QByteArray("saved"));
    }

    // A picture stretched over a large area of a screen with two pixels per point is scaled to
    // the device's pixels, not to the area's points and then doubled (2 × 2 blocks).
    void keptScalingHasTheDevicesPixels_data()
    {
        QTest::addColumn<bool>("drawnAtOneFirst");
        QTest::newRow("first drawing") << false;
        QTest::newRow("after a drawing at one pixel per point") << true;
    }
    void keptScalingHasTheDevicesPixels()
    {
        QFETCH(bool, drawnAtOneFirst);
        const QImage picture = noise({300, 200}, 9);
        const QRect target(0, 0, 700, 400);  // large enough for the scaling to be kept
        const auto draw = [&](qreal ratio) {
            QImage canvas(target.size() * ratio, QImage::Format_RGB32);
            canvas.setDevicePixelRatio(ratio);
            canvas.fill(Qt::magenta);
            QPainter painter(&canvas);
            board::drawPictureStretched(painter, target, picture);
            painter.end();
            return canvas;
        };
        if (drawnAtOneFirst)
            draw(1);
        for (int pass = 0; pass < 2; ++pass) {  // scaled, then from the kept scaling
            const QImage canvas = draw(2);
            int blocks = 0;
            int uniform = 0;
            for (int y = 0; y + 1 < canvas.height(); y += 2)
                for (int x = 0; x + 1 < canvas.width(); x += 2) {
                    const QRgb p = canvas.pixel(x, y);
                    QVERIFY(p != qRgb(255, 0, 255));
                    ++blocks;
                    uniform += p == canvas.pixel(x + 1, y) && p == canvas.pixel(x, y + 1) &&
                               p == canvas.pixel(x + 1, y + 1);
                }
            QVERIFY2(uniform * 4 < blocks, qPrintable(QStringLiteral("%1 of %2 blocks uniform").arg(uniform).arg(blocks)));
        }
    }
};

int main(int argc, char **argv)
{
    if (argc == 4 && qstrcmp(argv[1], kLeaveWhileDecoding) == 0)
        return leaveWhileDecoding(argc, argv);
    QGuiApplication app(argc, argv);
    TestPictureLoader test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_pictureloader.moc"
