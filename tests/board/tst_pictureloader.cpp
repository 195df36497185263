// The player's pictures under hostile files: every one is decoded away from the user-interface
// thread (the call answers before the decode is done), leaving the game never waits for a decode,
// and a picture kept scaled for a large area has the device's pixels.

#include "PictureFiles.h"
#include "ProcessFigures.h"
#include "board/AreaContents.h"
#include "board/Painters.h"
#include "board/PictureDecoding.h"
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
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QtEndian>
#include <atomic>
#include <cstdio>
#include <ctime>
#include <sys/inotify.h>
#include <unistd.h>

using namespace testfiles;
using namespace processfigures;

Q_DECLARE_METATYPE(testpictures::JpegScans)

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

// --- Memory ---

constexpr qint64 kMiB = 1024 * 1024;

// Waits for every picture asked for, then answers whether each decoded.
QList<bool> decodedAfterwards(const QStringList &paths)
{
    if (!QTest::qWaitFor([] { return !board::userPicturesDecoding(); }, 120000))
        return {};
    QList<bool> decoded;
    for (const QString &path : paths) {
        bool pending = false;
        decoded << !board::openUserPictureInBackground(path, {}, pending).isNull();
    }
    return decoded;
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
    // The decode stops where it is: the process takes no processor time while this thread sleeps.
    const qint64 before = processCpuNs();
    QThread::msleep(500);
    if (processCpuNs() - before > 100'000'000)
        return 7;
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
        QImage flat(9000, 9000, QImage::Format_Grayscale8);
        flat.fill(0x80);
        const QString none;
        QTest::newRow("plain small photo") << photo << none << true;
        QTest::newRow("progressive, many scans") << progressiveJpeg(1024, 1024, 3000) << none << true;
        QTest::newRow("huge declared size, few bytes") << progressiveJpeg(5000, 5000, 0).left(30'000) << none << true;
        // Read progressively, its coefficients alone would take 450 MB, whatever size it is read at.
        QTest::newRow("progressive, over the memory budget") << progressiveJpeg(15000, 15000, 0).left(30'000) << none << false;
        QTest::newRow("progressive, the largest side declared") << progressiveJpeg(65535, 65535, 0).left(2'000) << none << false;
        QTest::newRow("truncated photo") << photo.left(photo.size() / 2) << none << true;
        QTest::newRow("truncated PNG") << encoded(noise({300, 200}, 6), "png").left(20'000) << none << false;
        QTest::newRow("PNG bomb") << encoded(flat, "png") << none << false;  // over 64 million pixels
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
    // with their own size for the fitting; progressive ones too, up to 108 megapixels with their
    // colour at half size (4:2:0) and 48 with it at full size (4:4:4). Their three bands of colour
    // come out where they are in the photo, from its first row to its last.
    void largeJpegsAreReadReduced_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("subsampled");
        QTest::addColumn<testpictures::JpegScans>("scans");
        using testpictures::JpegScans;
        QTest::newRow("12 megapixels") << QSize(4000, 3000) << true << JpegScans::Sequential;
        QTest::newRow("108 megapixels") << QSize(12000, 9000) << true << JpegScans::Sequential;
        QTest::newRow("200 megapixels") << QSize(16320, 12240) << true << JpegScans::Sequential;
        QTest::newRow("the decoder's widest") << QSize(65500, 3000) << true << JpegScans::Sequential;
        QTest::newRow("too large to hold at an eighth") << QSize(65500, 65500) << true << JpegScans::Sequential;
        QTest::newRow("progressive, 24 megapixels, 4:4:4") << QSize(6000, 4000) << false << JpegScans::Progressive;
        QTest::newRow("progressive, 48 megapixels, 4:4:4") << QSize(8000, 6000) << false << JpegScans::Progressive;
        QTest::newRow("progressive, 108 megapixels, 4:2:0") << QSize(12000, 9000) << true << JpegScans::Progressive;
        QTest::newRow("a scan per colour, 96 megapixels") << QSize(12000, 8000) << true << JpegScans::OneScanPerColour;
    }
    void largeJpegsAreReadReduced()
    {
        QFETCH(QSize, size);
        QFETCH(bool, subsampled);
        QFETCH(testpictures::JpegScans, scans);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("phone.jpg"));
        const QRgb top = qRgb(0x30, 0x60, 0xC0);
        const QRgb middle = qRgb(0xE0, 0xA0, 0x30);
        const QRgb bottom = qRgb(0x40, 0xB0, 0x50);
        const int firstBoundary = size.height() / 6 / 16 * 16;
        const int secondBoundary = (size.height() - size.height() / 6) / 16 * 16;
        QVERIFY(testpictures::writeJpeg(
            path, {size, {{0, top}, {firstBoundary, middle}, {secondBoundary, bottom}}, subsampled, scans}));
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
        // Every row at both edges and in the middle, but for the two rows either side of a
        // boundary between bands, where the colours blend.
        const double toKept = double(kept.height()) / size.height();
        for (int y = 0; y < kept.height(); ++y) {
            const double first = firstBoundary * toKept;
            const double second = secondBoundary * toKept;
            if (qAbs(y + 0.5 - first) < 2 || qAbs(y + 0.5 - second) < 2)
                continue;
            const QRgb expected = y < first ? top : y < second ? middle : bottom;
            for (int x : {0, kept.width() / 2, kept.width() - 1}) {
                const QRgb got = picture.image.pixel(x, y);
                QVERIFY2(qAbs(qRed(got) - qRed(expected)) <= 6 && qAbs(qGreen(got) - qGreen(expected)) <= 6 &&
                             qAbs(qBlue(got) - qBlue(expected)) <= 6,
                         qPrintable(QStringLiteral("%1 at %2, %3, not %4").arg(got, 0, 16).arg(x).arg(y).arg(expected, 0, 16)));
            }
        }
    }

    // A decode asks whether to go on up to a million times a second: a stop is seen at the next
    // ask, and its processor time (here 50 ms of it), looked at only now and then, still ends it
    // once used up, never before.
    void decodeGuardStops_data()
    {
        QTest::addColumn<bool>("stopAsked");
        QTest::newRow("a stop") << true;
        QTest::newRow("its processor time used up") << false;
    }
    void decodeGuardStops()
    {
        QFETCH(bool, stopAsked);
        constexpr qint64 allowed = 50'000'000;
        const auto threadNs = [] {
            timespec now {};
            ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
            return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
        };
        std::atomic<bool> stop{false};
        const qint64 started = threadNs();
        board::decoding::DecodeGuard guard(stop, allowed);
        int asks = 0;
        volatile quint64 work = 0;
        while (guard.goOn()) {
            if (++asks == 1000 && stopAsked)
                stop.store(true);
            for (int i = 0; i < 2000; ++i)  // a row group's work
                work = work + quint64(i);
            if (threadNs() - started > 20'000'000'000)
                QFAIL("the decode was never stopped");
        }
        QVERIFY(guard.cutShort());
        QVERIFY(!guard.goOn());  // and for ever after
        if (stopAsked) {
            QCOMPARE(asks, 1000);
            QVERIFY(!guard.overBudget());
        } else {
            QVERIFY(guard.overBudget());
            QVERIFY(threadNs() - started > allowed);
        }
    }

    // A GIF's size is its first frame's, but the decoder draws it on its screen, which may be far
    // larger: what is kept is bounded by the picture actually read, and a screen over the memory
    // budget does not open.
    void gifScreenLargerThanItsFrame_data()
    {
        QTest::addColumn<QSize>("canvas");
        QTest::addColumn<bool>("decodes");
        QTest::newRow("within the budget") << QSize(65535, 1000) << true;
        QTest::newRow("over the budget") << QSize(65535, 1400) << false;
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
    // saving its record; the decode is not waited for, stops where it is and reports nothing as
    // the process ends.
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

    // Memory, measured: two progressive 108-megapixel photos and two of 21 megapixels (their
    // colour at full size) asked for at once. The large decodes take turns, one at a time beside
    // at most one ordinary decode (a decoder's coefficients for the whole picture: 309 MiB for the
    // large ones, 119 MiB for the others), so the process never takes more than 512 MiB beyond
    // what it held; and what they took is given back as each ends. A small file declaring a progressive picture of the largest
    // size is refused before anything of its size is taken.
    void largeDecodesTakeTurns()
    {
        QTemporaryDir dir;
        using testpictures::JpegScans;
        const QString large = dir.filePath(QStringLiteral("large.jpg"));
        const QString ordinary = dir.filePath(QStringLiteral("ordinary.jpg"));
        // Their detail scans repeated, each decode holds its coefficients for a while.
        QVERIFY(testpictures::writeJpeg(
            large, {QSize(12000, 9000), {{0, 0x2060A0}}, true, JpegScans::Progressive, 0, -1, 100}));
        QVERIFY(testpictures::writeJpeg(
            ordinary, {QSize(5200, 4000), {{0, 0xA06020}}, false, JpegScans::Progressive, 0, -1, 300}));
        // More names for the same files: each name is a picture of its own.
        QStringList paths{large, ordinary};
        const auto another = [&](const QString &of, const QString &name) {
            paths << dir.filePath(name);
            return ::link(QFile::encodeName(of).constData(), QFile::encodeName(paths.last()).constData()) == 0;
        };
        QVERIFY(another(large, QStringLiteral("large 2.jpg")));
        QVERIFY(another(ordinary, QStringLiteral("ordinary 2.jpg")));
        if (!resetPeakMemory())
            QSKIP("this system does not let a process start its peak memory afresh");
        const qint64 before = statusBytes("VmRSS");
        bool pending = false;
        for (const QString &path : std::as_const(paths))
            board::openUserPictureInBackground(path, {}, pending);
        QCOMPARE(decodedAfterwards(paths), QList<bool>(paths.size(), true));
        const qint64 peak = statusBytes("VmHWM") - before;
        const qint64 after = statusBytes("VmRSS") - before;
        qInfo("peak %lld MiB beyond the %lld MiB held before, %lld MiB after", peak / kMiB, before / kMiB, after / kMiB);
        QVERIFY2(peak >= 300 * kMiB, "the large decodes took less than their coefficients: nothing was measured");
        QVERIFY2(peak <= 512 * kMiB, qPrintable(QStringLiteral("%1 MiB at the peak").arg(peak / kMiB)));
        QVERIFY2(after <= 32 * kMiB, qPrintable(QStringLiteral("%1 MiB kept after the decodes").arg(after / kMiB)));

        board::forgetUserPictures();
        const QString declaring = dir.filePath(QStringLiteral("declaring.jpg"));
        QVERIFY(testpictures::writeJpeg(
            declaring, {QSize(65535, 65535), {{0, 0x808080}}, false, JpegScans::Progressive, 0, 20'000}));
        QVERIFY(resetPeakMemory());
        const qint64 small = statusBytes("VmRSS");
        board::openUserPictureInBackground(declaring, {}, pending);
        QVERIFY(pending);
        QCOMPARE(decodedAfterwards({declaring}), QList<bool>{false});
        QVERIFY2(statusBytes("VmHWM") - small <= 16 * kMiB,
                 qPrintable(QStringLiteral("%1 MiB at the peak").arg((statusBytes("VmHWM") - small) / kMiB)));
    }

    // A file replaced between the look at it and its decode is not read: the decode finds another
    // file under the name (the look is kept with the picture, and it is the old file's).
    void aFileReplacedBeforeItsDecodeIsNotRead()
    {
        QTemporaryDir dir;
        // Two slow pictures keep both decoders busy while the photo waits its turn.
        const QStringList slow{dir.filePath(QStringLiteral("slow 1.jpg")), dir.filePath(QStringLiteral("slow 2.jpg"))};
        for (const QString &path : slow) {
            QVERIFY(writeFile(path, progressiveJpeg(2000, 2000, 3000)));
            board::prefetchUserPicture(path);
        }
        const QString photo = dir.filePath(QStringLiteral("photo.jpg"));
        const QString replacement = dir.filePath(QStringLiteral("replacement.jpg"));
        QVERIFY(testpictures::writeFlatJpeg(photo, QSize(640, 480), 0x2060A0));
        QVERIFY(testpictures::writeFlatJpeg(replacement, QSize(640, 480), 0xA06020));
        bool ready = false;
        bool pending = false;
        board::openUserPictureInBackground(photo, [&ready] { ready = true; }, pending);
        QVERIFY(pending);

        const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        QVERIFY(watch >= 0);
        const auto closeWatch = qScopeGuard([watch] { ::close(watch); });
        QVERIFY(::inotify_add_watch(watch, QFile::encodeName(replacement).constData(), IN_OPEN | IN_ACCESS) >= 0);
        QVERIFY(::rename(QFile::encodeName(replacement).constData(), QFile::encodeName(photo).constData()) == 0);
        // The slow pictures change: their decodes are given up, and the photo's begins.
        for (const QString &path : slow) {
            QVERIFY(writeFile(path, progressiveJpeg(2000, 2000, 2999)));
            board::prefetchUserPicture(path);
        }
        QVERIFY(QTest::qWaitFor([&ready] { return ready; }, 60000));

        int opened = 0;
        int read = 0;
        alignas(inotify_event) char events[4096];
        for (ssize_t got; (got = ::read(watch, events, sizeof events)) > 0;)
            for (char *at = events; at < events + got;) {
                const auto *event = reinterpret_cast<const inotify_event *>(at);
                opened += (event->mask & IN_OPEN) != 0;
                read += (event->mask & IN_ACCESS) != 0;
                at += sizeof(inotify_event) + event->len;
            }
        QVERIFY(opened >= 1);  // the decode came to the file
        QCOMPARE(read, 0);     // and read nothing of it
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
