// Start-up benchmark: the game against a bare Qt window of the same size, each started as a
// process of its own, in turn. For each: the time from starting the process to its window's
// first full paint, and its resident (RSS) and proportional (PSS) memory once started.
//
//   bench_startup [runs]        (default 15; needs a display, e.g. under xvfb-run)
//
// With "--game" it is the game itself (a child of the benchmark), with a probe that reports
// when all eleven board areas have painted.

#include "FirstPaint.h"
#include "app/Quillgrove.h"
#include "game/Window1.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

int runGame(int argc, char **argv)
{
    Quillgrove app(argc, argv);
    FirstPaintProbe probe(
        [](QWidget *w) {
            Window1 *main = Window1::instance();
            return main && w->window() == main && w->objectName().endsWith(QLatin1String("Area")) &&
                   w->objectName() != QLatin1String("InfoTextArea");
        },
        11);
    app.installEventFilter(&probe);
    return app.run();
}

struct Run {
    double ms = -1;
    double rssMiB = -1;
    double pssMiB = -1;
};

Run startOnce(const QString &program, const QStringList &arguments, const QString &home)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    const long long started =
        std::chrono::nanoseconds(std::chrono::steady_clock::now().time_since_epoch()).count();
    process.start(program, arguments);
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    Run run;
    for (const QByteArray &line : process.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> parts = line.split(' ');
        if (parts.size() != 2)
            continue;
        if (parts[0] == "painted_ns")
            run.ms = double(parts[1].toLongLong() - started) / 1e6;
        else if (parts[0] == "rss_kb")
            run.rssMiB = parts[1].toDouble() / 1024.0;
        else if (parts[0] == "pss_kb")
            run.pssMiB = parts[1].toDouble() / 1024.0;
    }
    return run;
}

double median(std::vector<double> v)
{
    if (v.empty())
        return -1;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc > 1 && QByteArray(argv[1]) == "--game")
        return runGame(argc, argv);

    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        std::fprintf(stderr, "bench_startup needs a display: run it under xvfb-run -a\n");
        return 2;
    }
    const int runs = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 15;
    const QString self = QCoreApplication::applicationFilePath();
    const QString bare = QFileInfo(self).dir().filePath(QStringLiteral("bare_window"));
    QTemporaryDir home;  // the game's preferences file lives here: written by the warm-up

    startOnce(self, {QStringLiteral("--game")}, home.path());  // warm-up: caches and the record
    startOnce(bare, {}, home.path());

    std::vector<double> gameMs, bareMs, ratios, gameRss, bareRss, gamePss, barePss;
    for (int i = 0; i < runs; ++i) {
        const Run g = startOnce(self, {QStringLiteral("--game")}, home.path());
        const Run b = startOnce(bare, {}, home.path());
        if (g.ms < 0 || b.ms < 0) {
            std::fprintf(stderr, "run %d did not report its first paint\n", i + 1);
            continue;
        }
        gameMs.push_back(g.ms);
        bareMs.push_back(b.ms);
        ratios.push_back(g.ms / b.ms);
        gameRss.push_back(g.rssMiB);
        bareRss.push_back(b.rssMiB);
        gamePss.push_back(g.pssMiB);
        barePss.push_back(b.pssMiB);
    }
    std::printf("start-up to first full paint, median of %zu interleaved runs\n", gameMs.size());
    std::printf("  game %8.1f ms   bare window %8.1f ms   ratio %.2f (median of pair ratios %.2f)\n",
                median(gameMs), median(bareMs), median(gameMs) / median(bareMs), median(ratios));
    std::printf("memory after start-up (median)\n");
    std::printf("  RSS  game %6.1f MiB   bare window %6.1f MiB   ratio %.2f\n", median(gameRss),
                median(bareRss), median(gameRss) / median(bareRss));
    std::printf("  PSS  game %6.1f MiB   bare window %6.1f MiB   ratio %.2f\n", median(gamePss),
                median(barePss), median(gamePss) / median(barePss));
    return 0;
}
