// Large photos read by the game's picture loader, against Qt's own JPEG reader reading the same
// file at the same kept size (its limit on allocations lifted): processor time and peak memory of
// the process for each, medians over a few runs; and the largest progressive photos that show.
//
//   build/bench/bench_photos [runs]

#include "../tests/board/PictureFiles.h"
#include "../tests/board/ProcessFigures.h"
#include "board/AreaContents.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImageReader>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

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

bool byTheGame(const QString &path)
{
    board::forgetUserPictures();
    bool pending = false;
    board::openUserPictureInBackground(path, {}, pending);
    while (board::userPicturesDecoding()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    return !board::openUserPictureInBackground(path, {}, pending).isNull();
}

bool byQt(const QString &path)
{
    QImageReader reader(path, "jpeg");
    const QSize size = reader.size();
    const int longest = std::max(size.width(), size.height());
    if (longest > 1024)
        reader.setScaledSize(QSize(int(qint64(size.width()) * 1024 / longest), int(qint64(size.height()) * 1024 / longest)));
    return !reader.read().isNull();
}

Figures median(int runs, const std::function<Figures()> &run)
{
    std::vector<Figures> all;
    for (int i = 0; i < runs; ++i)
        all.push_back(run());
    std::sort(all.begin(), all.end(), [](const Figures &a, const Figures &b) { return a.cpuMs < b.cpuMs; });
    Figures m = all[all.size() / 2];
    std::vector<qint64> peaks;
    for (const Figures &f : all)
        peaks.push_back(f.peakMiB);
    std::sort(peaks.begin(), peaks.end());
    m.peakMiB = peaks[peaks.size() / 2];
    return m;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
    QTemporaryDir dir;
    struct Case {
        const char *name;
        QSize size;
        bool subsampled;
        JpegScans scans;
    };
    const std::vector<Case> cases{
        {"sequential 65,500 x 65,500, 4:2:0", QSize(65500, 65500), true, JpegScans::Sequential},
        {"sequential 108 Mpx, 4:2:0", QSize(12000, 9000), true, JpegScans::Sequential},
        {"progressive 108 Mpx, 4:2:0", QSize(12000, 9000), true, JpegScans::Progressive},
        {"progressive 24 Mpx, 4:4:4", QSize(6000, 4000), false, JpegScans::Progressive},
        {"progressive 48 Mpx, 4:4:4", QSize(8000, 6000), false, JpegScans::Progressive},
    };
    QImageReader::setAllocationLimit(0);  // for Qt's reader; the game's loader sets its own
    std::printf("%-40s %22s %22s\n", "photo", "game: cpu ms / peak MiB", "Qt: cpu ms / peak MiB");
    for (const Case &c : cases) {
        const QString path = dir.filePath(QStringLiteral("photo.jpg"));
        testpictures::writeJpeg(path, {c.size, {{0, 0x2060A0}, {c.size.height() / 32 * 16, 0xA06020}}, c.subsampled, c.scans});
        const Figures game = median(runs, [&] { return measure([&] { return byTheGame(path); }); });
        const Figures qt = median(runs, [&] { return measure([&] { return byQt(path); }); });
        std::printf("%-40s %9lld / %4lld %s %9lld / %4lld %s\n", c.name, game.cpuMs, game.peakMiB,
                    game.shown ? "     " : "(not)", qt.cpuMs, qt.peakMiB, qt.shown ? "" : "(not)");
    }
    // The largest progressive photos the game shows: just within and just beyond its limit.
    std::printf("\n%-40s %s\n", "progressive photo", "shown by the game");
    for (const Case &c : std::vector<Case>{
             {"130 Mpx (13,000 x 10,000), 4:2:0", QSize(13000, 10000), true, JpegScans::Progressive},
             {"135 Mpx (13,500 x 10,000), 4:2:0", QSize(13500, 10000), true, JpegScans::Progressive},
             {"65 Mpx (9,000 x 7,200), 4:4:4", QSize(9000, 7200), false, JpegScans::Progressive},
             {"68 Mpx (9,400 x 7,200), 4:4:4", QSize(9400, 7200), false, JpegScans::Progressive},
         }) {
        const QString path = dir.filePath(QStringLiteral("limit.jpg"));
        testpictures::writeJpeg(path, {c.size, {{0, 0x2060A0}}, c.subsampled, c.scans});
        const Figures game = measure([&] { return byTheGame(path); });
        std::printf("%-40s %s (%lld ms, peak %lld MiB)\n", c.name, game.shown ? "yes" : "no", game.cpuMs, game.peakMiB);
    }
    return 0;
}
