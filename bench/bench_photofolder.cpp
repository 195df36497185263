// New photo games in a photo folder of 100,000 photos: the folder read afresh (what every new
// photo game cost while the listing was not kept) against the kept listing, and whole new games
// on the real main window. Also 100 and 10,000 photos. Medians in milliseconds.
//
//   bench_photofolder [runs]   (default 101 runs; needs a display, e.g. under xvfb-run, or
//                               QT_QPA_PLATFORM=offscreen; the folders are made in /tmp)

#include "BenchSupport.h"

#include "app/Quillgrove.h"
#include "game/Window1.h"
#include "words/PhotoWords.h"

#include <QDir>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <functional>

namespace {

double medianMilliseconds(int runs, const std::function<void()> &work)
{
    return double(bench::medianNanoseconds(runs, work)) / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    QTemporaryDir home;
    bench::useTemporaryHome(home);
    Quillgrove app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 101;
    const std::unique_ptr<Window1> mainWindow = bench::startMainWindow(app);
    Window1 &window = *mainWindow;
    for (int i = 0; i < 20; ++i)
        app.processEvents();

    const QString documents = app.platform().folders.documentsFolder();
    std::printf("new photo game, median of %d runs, milliseconds\n", runs);
    std::printf("  %8s  %14s  %14s  %14s\n", "photos", "folder read", "kept listing", "new game");
    for (const int count : {100, 10000, 100000}) {
        bench::makePhotoFolder(documents, count);
        // The listing is kept once the folder has stood still for a few seconds.
        QThread::msleep(3000);
        qsizetype sink = 0;
        const double read = medianMilliseconds(runs, [&] { sink += words::readPhotoFolder(documents).size(); });
        const double kept = medianMilliseconds(runs, [&] { sink += words::listPhotoFolder(documents).size(); });
        window.ps.wordsource = 2;
        const double game = medianMilliseconds(runs, [&] { window.newgame(); });
        std::printf("  %8d  %14.3f  %14.3f  %14.3f   (checksum %lld)\n", count, read, kept, game,
                    static_cast<long long>(sink));
    }
    std::fflush(stdout);
    std::_Exit(0);  // the benchmark's window is not the player's: nothing is saved
}
