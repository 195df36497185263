// New photo games in a photo folder of 100,000 photos: the folder read afresh (what every new
// photo game cost while the listing was not kept) against the kept listing, and whole new games
// on the real main window. Also 100 and 10,000 photos. Medians in milliseconds.
//
//   bench_photofolder [runs]   (default 101 runs; needs a display, e.g. under xvfb-run, or
//                               QT_QPA_PLATFORM=offscreen; the folders are made in /tmp)

#include "app/Quillgrove.h"
#include "app/StartUp.h"
#include "game/Window1.h"
#include "menus/MenuBar1.h"
#include "words/PhotoWords.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <unistd.h>
#include <vector>

namespace {

double medianMilliseconds(int runs, const std::function<void()> &work)
{
    std::vector<qint64> times;
    work();  // once to warm up
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer clock;
        clock.start();
        work();
        times.push_back(clock.nsecsElapsed());
    }
    std::sort(times.begin(), times.end());
    return double(times[times.size() / 2]) / 1e6;
}

// A photo folder of `count` empty photos whose names are words of letters.
void makePhotoFolder(const QString &documents, int count)
{
    QDir folder(documents + QStringLiteral("/QuillgrovePhotoFolder"));
    folder.removeRecursively();
    QDir().mkpath(folder.path());
    for (int i = 0; i < count; ++i) {
        QString word = QStringLiteral("Photo ");
        for (int n = i;; n /= 26) {
            word += QChar(u'a' + n % 26);
            if (n < 26)
                break;
        }
        const QByteArray path = QFile::encodeName(folder.filePath(word + QStringLiteral(".jpg")));
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (fd >= 0)
            ::close(fd);
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toLocal8Bit());
    Quillgrove app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 101;
    auto *menuBar = new MenuBar1;
    Window1 window(app.platform(), menuBar);
    window.Event_Open();
    applicationOpen(window, app.platform());
    window.show();
    for (int i = 0; i < 20; ++i)
        app.processEvents();

    const QString documents = app.platform().folders.documentsFolder();
    std::printf("new photo game, median of %d runs, milliseconds\n", runs);
    std::printf("  %8s  %14s  %14s  %14s\n", "photos", "folder read", "kept listing", "new game");
    for (const int count : {100, 10000, 100000}) {
        makePhotoFolder(documents, count);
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
