// How often the window's thread wakes while the game waits: during the end of a lost game (the
// flash of the last miss, the letters revealed one by one, the flashes of the word display) and
// during a run of waits of a quarter of a second, beside the same window left alone for as long.
// A wakeup is a context switch of the thread, counted by the kernel (voluntary and involuntary,
// /proc/self/task/<thread>/status); the figures are wakeups a second, medians of several runs.
//
//   bench_waits [runs]     (needs a display, e.g. under xvfb-run, or QT_QPA_PLATFORM=offscreen;
//                           its home for the run is a temporary folder)

#include "BenchSupport.h"

#include <QEventLoop>
#include <QFile>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

namespace {

struct Switches {
    qint64 voluntary = 0;
    qint64 involuntary = 0;
};

// The context switches of the calling thread so far.
Switches switchesOfThisThread()
{
    const long tid = ::syscall(SYS_gettid);
    QFile status(QStringLiteral("/proc/self/task/%1/status").arg(tid));
    Switches counted;
    if (!status.open(QIODevice::ReadOnly))
        return counted;
    for (const QByteArray &line : status.readAll().split('\n')) {
        const auto value = [&line] { return line.mid(line.indexOf(':') + 1).trimmed().toLongLong(); };
        if (line.startsWith("voluntary_ctxt_switches"))
            counted.voluntary = value();
        else if (line.startsWith("nonvoluntary_ctxt_switches"))
            counted.involuntary = value();
    }
    return counted;
}

struct Rate {
    double voluntary = 0;    // a second
    double involuntary = 0;  // a second
    double total() const { return voluntary + involuntary; }
};

// The thread's wakeups a second while work runs.
Rate measure(const std::function<void()> &work)
{
    const Switches before = switchesOfThisThread();
    QElapsedTimer clock;
    clock.start();
    work();
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    const Switches after = switchesOfThisThread();
    return {double(after.voluntary - before.voluntary) / seconds,
            double(after.involuntary - before.involuntary) / seconds};
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? -1 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void report(const char *what, const std::vector<Rate> &rates)
{
    std::vector<double> total, voluntary, involuntary;
    for (const Rate &r : rates) {
        total.push_back(r.total());
        voluntary.push_back(r.voluntary);
        involuntary.push_back(r.involuntary);
    }
    std::printf("%-44s %8.1f wakeups/s  (voluntary %.1f, involuntary %.1f; %zu runs)\n", what, median(total),
                median(voluntary), median(involuntary), rates.size());
}

// The window left alone, its thread in the event loop, for ms milliseconds.
void idle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

// A game on a word of ten different letters, with one guess left: the miss that loses it, then
// the whole ending (ten letters revealed, three flashes of the word display).
void loseAGame(Window1 &window)
{
    window.newgame();
    window.theword = QStringLiteral("BACKGROUND");
    window.wordlength = window.theword.size();
    window.letters.fill(0);
    window.guesstogo = 1;
    window.doguess('Z' - 'A' + 1);
}

} // namespace

int main(int argc, char *argv[])
{
    QTemporaryDir home;
    bench::useTemporaryHome(home);
    Quillgrove app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;

    const std::unique_ptr<Window1> window = bench::startMainWindow(app);
    window->ps.soundon = 0;  // no sound, no speech: the waits alone
    window->ps.timerchoice = 0;
    idle(1000);              // let the window be shown and settle

    std::vector<Rate> alone, delays, endings;
    qint64 endingMs = 0;
    for (int i = 0; i < runs; ++i) {
        alone.push_back(measure([] { idle(3000); }));
        delays.push_back(measure([&] {
            for (int n = 0; n < 12; ++n)
                window->delay(15);
        }));
        QElapsedTimer clock;
        clock.start();
        endings.push_back(measure([&] { loseAGame(*window); }));
        endingMs = clock.elapsed();
        if (!window->ClickToContinueFlag)
            std::printf("the game did not end\n");
    }
    std::printf("the window's thread (platform %s)\n", qPrintable(QGuiApplication::platformName()));
    report("the window alone, 3 s", alone);
    report("twelve waits of 15 ticks (3 s)", delays);
    report(qPrintable(QStringLiteral("the end of a lost game (%1 ms)").arg(endingMs)), endings);
    std::fflush(stdout);
    std::_Exit(0);  // the benchmark's window is not the player's: nothing is saved
}
