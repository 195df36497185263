// Board benchmarks on the real main window: a full-board paint at two sizes, new photo games
// with 100 and 10,000 photos, and showing a 48-megapixel photo (how long until it is shown, and
// the longest the window goes without answering meanwhile). Medians of many runs.
//
//   bench_board            (needs a display, e.g. under xvfb-run; makes its files in a
//                           temporary folder, which is the game's home for the run)

#include "BenchSupport.h"

#include "app/StartUp.h"
#include "app/Quillgrove.h"
#include "board/AreaContents.h"
#include "board/BoardCanvas.h"
#include "game/Window1.h"
#include "menus/MenuBar1.h"

#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n == 0 ? -1 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Milliseconds of each of `runs` calls of work, after two unmeasured ones.
std::vector<double> timeRuns(int runs, const std::function<void()> &work)
{
    work();
    work();
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        ms.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    return ms;
}

// An 8000 × 6000 photo of noise over a gradient, saved as a JPEG of quality 90.
QString makeLargePhoto(const QString &folder)
{
    QImage image(8000, 6000, QImage::Format_RGB32);
    QRandomGenerator random(48);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int noise = int(random.bounded(64));
            line[x] = qRgb((x / 32 + noise) & 255, (y / 24 + noise) & 255, (x + y) / 64 & 255);
        }
    }
    const QString path = folder + QStringLiteral("/large48.jpg");
    QImageWriter writer(path, "jpeg");
    writer.setQuality(90);
    writer.write(image);
    return path;
}

} // namespace

int main(int argc, char *argv[])
{
    QTemporaryDir home;
    bench::useTemporaryHome(home);
    Quillgrove app(argc, argv);
    const std::unique_ptr<Window1> mainWindow = bench::startMainWindow(app);
    Window1 &window = *mainWindow;
    // The pointer away from the board: over a scroll bar it would keep the bar's hover drawing.
    QCursor::setPos(window.frameGeometry().bottomRight() + QPoint(400, 400));
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 300)
        app.processEvents();

    std::printf("full-board paint (median of 50)\n");
    for (const QSize size : {QSize(850, 600), QSize(1920, 1080)}) {
        window.setBoardFrame(QRect(window.boardFrame().topLeft(), size));
        for (int i = 0; i < 20; ++i)
            app.processEvents();
        QImage target(window.board()->size(), QImage::Format_RGB32);
        const auto ms = timeRuns(50, [&] { window.board()->render(&target); });
        std::printf("  %4d x %4d   %6.2f ms\n", window.board()->width(), window.board()->height(), median(ms));
    }
    window.setBoardFrame(QRect(window.boardFrame().topLeft(), QSize(850, 600)));

    const QString documents = app.platform().folders.documentsFolder();
    std::printf("new photo game (median of 30)\n");
    for (const int count : {100, 10000}) {
        bench::makePhotoFolder(documents, count);
        window.ps.wordsource = 2;
        const auto ms = timeRuns(30, [&] { window.newgame(); });
        std::printf("  %5d photos  %6.2f ms\n", count, median(ms));
    }

    std::printf("showing a 48-megapixel photo (median of 5)\n");
    const QString photo = makeLargePhoto(home.path());
    std::vector<double> shown, longestGap, prefetchedShown;
    for (int run = 0; run < 5; ++run) {
        // Shown when the game ends, with nothing decoded before.
        board::forgetUserPictures();
        window.ps.wordsource = 2;
        window.PhotoPictureFileItem = photo;
        window.TimeToUsePhotoPictureFlag = true;
        QElapsedTimer sinceTick;
        double gap = 0;
        QTimer ticker;
        ticker.setInterval(1);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            gap = std::max(gap, double(sinceTick.nsecsElapsed()) / 1e6);
            sinceTick.restart();
        });
        QElapsedTimer timer;
        timer.start();
        sinceTick.start();
        ticker.start();
        window.CatPictArea->repaint();
        bool pending = true;
        while (pending && timer.elapsed() < 10000) {
            app.processEvents(QEventLoop::AllEvents, 5);
            board::openUserPictureInBackground(photo, {}, pending);
        }
        window.CatPictArea->repaint();
        shown.push_back(double(timer.nsecsElapsed()) / 1e6);
        ticker.stop();
        gap = std::max(gap, double(sinceTick.nsecsElapsed()) / 1e6);
        longestGap.push_back(gap);

        // Started decoding when the game began, shown when it ends a second later.
        board::forgetUserPictures();
        board::prefetchUserPicture(photo);
        QElapsedTimer game;
        game.start();
        while (game.elapsed() < 1000)
            app.processEvents(QEventLoop::AllEvents, 5);
        timer.restart();
        window.CatPictArea->repaint();
        do {
            app.processEvents();
            board::openUserPictureInBackground(photo, {}, pending);
        } while (pending && timer.elapsed() < 10000);
        window.CatPictArea->repaint();
        prefetchedShown.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::printf("  at the end of the game, not decoded before: shown after %6.1f ms; "
                "longest the window went without answering: %5.1f ms\n",
                median(shown), median(longestGap));
    std::printf("  decoding started with the game (a one-second game): shown after %6.1f ms\n",
                median(prefetchedShown));
    std::fflush(stdout);
    std::_Exit(0);  // the benchmark's window is not the player's: nothing is saved
}
