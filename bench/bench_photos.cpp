// Large photos read by the game's picture loader, against Qt's own reader reading the same file at
// the same kept size (its limit on allocations lifted): processor time and peak memory of the
// process for each, medians over a few runs taken in turns (each first in every other run), and
// the game's time as a share of Qt's (the median of the shares of the runs taken side by side, and
// the least time of each, the runs the machine disturbed least), and Qt's reader's time on a thread
// of its own, as the game's decodes run; then the largest pictures that show: progressive photos and PNGs of 16 bits a channel.
//
//   build/bench/bench_photos [runs] [a part of the photos' names: only those]

#include "../tests/board/PictureFiles.h"
#include "../tests/board/ProcessFigures.h"
#include "board/AreaContents.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImageReader>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QEventLoop>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include <jpeglib.h>
#include <malloc.h>

namespace {

using testpictures::JpegScans;

struct Figures {
    qint64 cpuMs = 0;
    qint64 peakMiB = 0;  // beyond what the process held before
    bool shown = false;
};

template <typename Work> Figures measure(Work work)
{
    using namespace processfigures;
    resetPeakMemory();
    const qint64 before = statusBytes("VmRSS");
    const qint64 cpu = processCpuNs();
    Figures figures;
    figures.shown = work();
    figures.cpuMs = (processCpuNs() - cpu) / 1'000'000;
    figures.peakMiB = (statusBytes("VmHWM") - before) / (1024 * 1024);
    return figures;
}

// The game's loader, waited for in the event loop as the game waits for it (no polling).
bool byTheGame(const QString &path)
{
    board::forgetUserPictures();
    bool pending = false;
    QEventLoop wait;
    board::openUserPictureInBackground(path, [&wait] { wait.quit(); }, pending);
    if (pending)
        wait.exec();
    return !board::openUserPictureInBackground(path, {}, pending).isNull();
}

bool byQt(const QString &path)
{
    QImageReader reader(path);
    const QSize size = reader.size();
    const int longest = std::max(size.width(), size.height());
    if (longest > 1024)
        reader.setScaledSize(QSize(int(qint64(size.width()) * 1024 / longest), int(qint64(size.height()) * 1024 / longest)));
    return !reader.read().isNull();
}

// Qt's reader on a thread of its own, as the game decodes away from the user-interface thread.
bool byQtElsewhere(const QString &path)
{
    bool shown = false;
    QThread *thread = QThread::create([&] { shown = byQt(path); });
    thread->start();
    thread->wait();
    delete thread;
    return shown;
}

Figures medianOf(std::vector<Figures> all)
{
    std::sort(all.begin(), all.end(), [](const Figures &a, const Figures &b) { return a.cpuMs < b.cpuMs; });
    Figures m = all[all.size() / 2];
    std::vector<qint64> peaks;
    for (const Figures &f : all)
        peaks.push_back(f.peakMiB);
    std::sort(peaks.begin(), peaks.end());
    m.peakMiB = peaks[peaks.size() / 2];
    return m;
}

// A progressive photo of noise over soft bands as libjpeg's own encoder writes it with a scan
// script of its own: the averages in one scan, then every coefficient of every colour alone,
// first to its tenth bit and then refined a bit a scan, 2,080 scans in all.
bool writeManyScanPhoto(const QString &path, int side)
{
    std::FILE *out = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!out)
        return false;
    jpeg_compress_struct info {};
    jpeg_error_mgr errors {};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, out);
    info.image_width = JDIMENSION(side);
    info.image_height = JDIMENSION(side);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    std::vector<jpeg_scan_info> scans;
    scans.push_back({3, {0, 1, 2, 0}, 0, 0, 0, 0});
    for (int component = 0; component < 3; ++component)
        for (int k = 1; k < 64; ++k)
            for (int bit = 10; bit >= 0; --bit)
                scans.push_back({1, {component, 0, 0, 0}, k, k, bit == 10 ? 0 : bit + 1, bit});
    info.scan_info = scans.data();
    info.num_scans = int(scans.size());
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(std::size_t(side) * 3);
    QRandomGenerator random(11);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x)
            for (int c = 0; c < 3; ++c)
                row[std::size_t(x) * 3 + std::size_t(c)] =
                    JSAMPLE(std::clamp(int((x + y * (c + 1)) / 32 % 200) + int(random.bounded(48)), 0, 255));
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return std::fclose(out) == 0;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Every large block from the system and back to it when freed, whatever was freed before:
    // each decode's peak is its own, and each pays for its fresh memory alike.
    mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
    QGuiApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 9;
    const QString only = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();  // photos whose name has it
    QTemporaryDir dir;
    struct Case {
        const char *name;
        std::function<bool(const QString &)> write;
    };
    const auto written = [](QSize size, bool subsampled, JpegScans scans, int detailScans = 1) {
        return [=](const QString &path) {
            return testpictures::writeJpeg(
                path, {size, {{0, 0x2060A0}, {size.height() / 32 * 16, 0xA06020}}, subsampled, scans, 0, -1, detailScans});
        };
    };
    const std::vector<Case> cases{
        {"sequential 65,500 x 65,500, 4:2:0", written(QSize(65500, 65500), true, JpegScans::Sequential)},
        {"sequential 108 Mpx, 4:2:0", written(QSize(12000, 9000), true, JpegScans::Sequential)},
        {"progressive 108 Mpx, 4:2:0", written(QSize(12000, 9000), true, JpegScans::Progressive)},
        {"progressive 130 Mpx, 4:2:0", written(QSize(13000, 10000), true, JpegScans::Progressive)},
        {"progressive 24 Mpx, 4:4:4", written(QSize(6000, 4000), false, JpegScans::Progressive)},
        {"progressive 48 Mpx, 4:4:4", written(QSize(8000, 6000), false, JpegScans::Progressive)},
        {"progressive 4000 x 4000, 1,999 scans", written(QSize(4000, 4000), true, JpegScans::Progressive, 666)},
        {"libjpeg's, 4000 x 4000, 2,080 scans", [](const QString &path) { return writeManyScanPhoto(path, 4000); }},
    };
    QImageReader::setAllocationLimit(0);  // for Qt's reader; the game's loader sets its own
    std::printf("processor time and peak memory, medians of %d runs taken in turns\n", runs);
    std::printf("%-40s %22s %22s %10s\n", "photo", "game: cpu ms / peak MiB", "Qt: cpu ms / peak MiB", "game / Qt");
    std::printf("%-40s %22s %22s %10s\n", "", "", "", "median (all runs)  least / least  Qt on a thread: cpu ms");
    for (const Case &c : cases) {
        if (!QString::fromLatin1(c.name).contains(only))
            continue;
        const QString path = dir.filePath(QStringLiteral("photo.jpg"));
        if (!c.write(path)) {
            std::printf("%-40s not written\n", c.name);
            continue;
        }
        std::vector<Figures> game;
        std::vector<Figures> qt;
        std::vector<Figures> qtElsewhere;
        std::vector<double> ratios;  // of the two runs taken side by side, on a machine alike
        for (int i = 0; i < runs; ++i) {  // each first in every other run
            if (i % 2 == 0)
                game.push_back(measure([&] { return byTheGame(path); }));
            qt.push_back(measure([&] { return byQt(path); }));
            if (i % 2 == 1)
                game.push_back(measure([&] { return byTheGame(path); }));
            ratios.push_back(double(game.back().cpuMs) / double(std::max<qint64>(1, qt.back().cpuMs)));
            qtElsewhere.push_back(measure([&] { return byQtElsewhere(path); }));
        }
        const Figures g = medianOf(game);
        const Figures q = medianOf(qt);
        std::sort(ratios.begin(), ratios.end());
        const auto least = [](const std::vector<Figures> &all) {
            return std::min_element(all.begin(), all.end(), [](const Figures &a, const Figures &b) { return a.cpuMs < b.cpuMs; })->cpuMs;
        };
        std::printf("%-40s %9lld / %4lld %s %9lld / %4lld %s %9.2f  (%.2f to %.2f) %6.2f %9lld\n", c.name, g.cpuMs,
                    g.peakMiB, g.shown ? "     " : "(not)", q.cpuMs, q.peakMiB, q.shown ? "     " : "(not)",
                    ratios[ratios.size() / 2], ratios.front(), ratios.back(),
                    double(least(game)) / double(std::max<qint64>(1, least(qt))), medianOf(qtElsewhere).cpuMs);
        std::fflush(stdout);
    }
    // The largest pictures the game shows: just within and just beyond its limits.
    std::printf("\n%-48s %s\n", "picture", "shown by the game");
    const std::vector<Case> limits{
        {"progressive 130 Mpx (13,000 x 10,000), 4:2:0", written(QSize(13000, 10000), true, JpegScans::Progressive)},
        {"progressive 135 Mpx (13,500 x 10,000), 4:2:0", written(QSize(13500, 10000), true, JpegScans::Progressive)},
        {"progressive 65 Mpx (9,000 x 7,200), 4:4:4", written(QSize(9000, 7200), false, JpegScans::Progressive)},
        {"progressive 68 Mpx (9,400 x 7,200), 4:4:4", written(QSize(9400, 7200), false, JpegScans::Progressive)},
        {"16-bit PNG, 40.1 Mpx (7,744 x 5,184)",
         [](const QString &path) { return testpictures::writeFlatPng16(path, QSize(7744, 5184), QRgba64::fromRgba64(0xE0E0, 0xA0A0, 0x3030, 0xFFFF)); }},
        {"16-bit PNG, 45.4 Mpx (8,256 x 5,504), alpha",
         [](const QString &path) { return testpictures::writeFlatPng16(path, QSize(8256, 5504), QRgba64::fromRgba64(0xE0E0, 0xA0A0, 0x3030, 0xFFFF), true); }},
        {"16-bit PNG, 45.7 Mpx (8,288 x 5,520)",
         [](const QString &path) { return testpictures::writeFlatPng16(path, QSize(8288, 5520), QRgba64::fromRgba64(0xE0E0, 0xA0A0, 0x3030, 0xFFFF)); }},
    };
    for (const Case &c : limits) {
        if (!QString::fromLatin1(c.name).contains(only))
            continue;
        const QString path = dir.filePath(QStringLiteral("limit"));
        if (!c.write(path)) {
            std::printf("%-48s not written\n", c.name);
            continue;
        }
        const Figures game = measure([&] { return byTheGame(path); });
        std::printf("%-48s %s (%lld ms, peak %lld MiB)\n", c.name, game.shown ? "yes" : "no", game.cpuMs, game.peakMiB);
        std::fflush(stdout);
    }
    return 0;
}
