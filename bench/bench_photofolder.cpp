// Photo games in photo folders of 100, 10,000 and 100,000 photos, on the real main window:
//  - the folder read on the spot (readPhotoFolder) and the kept listing (photoListingNow once
//    the folder has stood still), medians in milliseconds;
//  - the first game after the folder changed (the listing is made anew), against a game of a
//    built-in category in the same run: the longest time the user-interface thread did not come
//    back to its event loop from the start of the game until its word was there (a timer of
//    0 ms notes every pass of the loop; the start of the game itself counts), and how long
//    the word took to come. Medians and the worst of the runs.
//
//   bench_photofolder [runs]   (default 21 runs; needs a display, e.g. under xvfb-run, or
//                               QT_QPA_PLATFORM=offscreen; the folders are made in /tmp)

#include "BenchSupport.h"

#include "app/Quillgrove.h"
#include "game/Window1.h"
#include "words/PhotoWords.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <functional>

namespace {

double medianMilliseconds(int runs, const std::function<void()> &work)
{
    return double(bench::medianNanoseconds(runs, work)) / 1e6;
}

struct GameTimes {
    double longestStall = 0;  // milliseconds
    double wordAfter = 0;     // milliseconds
};

// One new game of the window's word source, with the event loop running until its word is
// there.
GameTimes timeOneGame(QCoreApplication &app, Window1 &window)
{
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 longest = 0;
    QTimer probe;
    probe.setInterval(0);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
    });
    clock.start();
    probe.start();
    app.processEvents();
    last = clock.nsecsElapsed();
    window.newgame();
    while (window.theword.isEmpty())
        app.processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    const qint64 word = clock.nsecsElapsed();
    app.processEvents();
    longest = std::max(longest, clock.nsecsElapsed() - last);
    probe.stop();
    return {double(longest) / 1e6, double(word) / 1e6};
}

struct Summary {
    double medianStall, worstStall, medianWord;
};

Summary timeGames(int runs, const std::function<GameTimes()> &game)
{
    std::vector<double> stalls, words;
    for (int i = 0; i < runs; ++i) {
        const GameTimes t = game();
        stalls.push_back(t.longestStall);
        words.push_back(t.wordAfter);
    }
    std::sort(stalls.begin(), stalls.end());
    std::sort(words.begin(), words.end());
    return {stalls[stalls.size() / 2], stalls.back(), words[words.size() / 2]};
}

} // namespace

int main(int argc, char *argv[])
{
    QTemporaryDir home;
    bench::useTemporaryHome(home);
    Quillgrove app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 21;
    const std::unique_ptr<Window1> mainWindow = bench::startMainWindow(app);
    Window1 &window = *mainWindow;
    for (int i = 0; i < 20; ++i)
        app.processEvents();

    const QString documents = app.platform().folders.documentsFolder();
    const QString folder = QDir(documents).filePath(QStringLiteral("QuillgrovePhotoFolder"));
    std::printf("photo games, %d runs, milliseconds\n", runs);
    std::printf("  %7s  %8s  %8s  |  first game after a change: longest stall (median, worst), word after"
                "  |  built-in game: the same\n",
                "photos", "read", "kept");
    for (const int count : {100, 10000, 100000}) {
        bench::makePhotoFolder(documents, count);
        // The listing is kept once the folder has stood still for a few seconds.
        QThread::msleep(3000);
        qsizetype sink = 0;
        // Listed once, on whichever thread it takes, so that the listing is kept.
        bool listed = false;
        words::photoListingLater(documents, [&](const words::PhotoListing &) { listed = true; });
        while (!listed)
            app.processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
        const double read = medianMilliseconds(runs, [&] { sink += words::readPhotoFolder(documents).count; });
        const double kept =
            medianMilliseconds(runs, [&] { sink += words::photoListingNow(documents).value_or(words::PhotoListing{}).count; });

        // Each run changes the folder first, so the game lists it anew.
        int change = 0;
        const Summary photo = timeGames(runs, [&] {
            QFile extra(folder + QStringLiteral("/Extra %1.jpg").arg(QChar(u'a' + change++ % 26)));
            if (extra.exists())
                extra.remove();
            else
                extra.open(QIODevice::WriteOnly);
            window.ps.wordsource = 2;
            return timeOneGame(app, window);
        });
        const Summary builtin = timeGames(runs, [&] {
            window.ps.wordsource = 3;
            return timeOneGame(app, window);
        });
        std::printf("  %7d  %8.3f  %8.3f  |  %8.1f %8.1f %8.1f  |  %8.1f %8.1f %8.1f   (%lld)\n", count, read, kept,
                    photo.medianStall, photo.worstStall, photo.medianWord, builtin.medianStall, builtin.worstStall,
                    builtin.medianWord, static_cast<long long>(sink));
        std::fflush(stdout);
    }
    std::_Exit(0);  // the benchmark's window is not the player's: nothing is saved
}
