#pragma once
// Helpers the benchmarks share.

#include "app/Quillgrove.h"
#include "app/StartUp.h"
#include "game/Window1.h"
#include "menus/MenuBar1.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <algorithm>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <unistd.h>
#include <vector>

namespace bench {

// The median, in nanoseconds, of `runs` timed calls of work, after one call to warm up.
inline qint64 medianNanoseconds(int runs, const std::function<void()> &work)
{
    std::vector<qint64> times;
    times.reserve(std::size_t(runs));
    work();
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer clock;
        clock.start();
        work();
        times.push_back(clock.nsecsElapsed());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// A photo folder of `count` empty photos whose names are words of letters ("Photo a.jpg", ...),
// made anew in the Documents folder.
inline void makePhotoFolder(const QString &documents, int count)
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

// Makes the temporary folder the home of the run (and of its preferences), so that the
// benchmark's game is never the player's. Call before the application object is made.
inline void useTemporaryHome(const QTemporaryDir &home)
{
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toLocal8Bit());
}

// The real main window, opened and started as at the game's start, and shown.
inline std::unique_ptr<Window1> startMainWindow(Quillgrove &app)
{
    auto window = std::make_unique<Window1>(app.platform(), new MenuBar1);
    window->Event_Open();
    applicationOpen(*window, app.platform());
    window->show();
    return window;
}

} // namespace bench
