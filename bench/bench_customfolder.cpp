// The start-up scan of a custom word folder of 100 word files, against listing the same folder
// bare, measured in the same run. Also: the scan with its 100 CustomWords-menu items, the
// reading of one word file at a new game, and the scans of a folder of 100,000 word files and of
// one of 100,000 photos beside ten word files, each against listing that folder bare. Prints
// medians in microseconds.
//
//   build/bench/bench_customfolder [runs]   (default 301 runs; the folder is made in /tmp)

#include "BenchSupport.h"

#include "menus/MenuBar1.h"
#include "words/CustomWords.h"
#include "words/MyCustomWordsMenuItem.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

double medianMicroseconds(int runs, const std::function<void()> &work)
{
    return double(bench::medianNanoseconds(runs, work)) / 1000.0;
}

QString letters(int i) { return QString(QChar(u'A' + i / 26)) + QChar(u'a' + i % 26); }

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 301;

    // A Documents folder with 100 word files of 100 lines each, their category pictures and a
    // few files that are not categories.
    QTemporaryDir home;
    const QString documents = home.path() + QStringLiteral("/Documents");
    const QString folder = documents + QStringLiteral("/QuillgroveCustomFolder");
    QDir().mkpath(folder);
    QByteArray lines;
    for (int l = 0; l < 100; ++l)
        lines += QStringLiteral("Word %1|Information about word %1.|A hint.|pic%1\n").arg(letters(l)).toUtf8();
    for (int i = 0; i < 100; ++i) {
        QFile word(folder + QStringLiteral("/Category %1.txt").arg(letters(i)));
        word.open(QIODevice::WriteOnly);
        word.write(lines);
        QFile picture(folder + QStringLiteral("/Category %1-p.jpg").arg(letters(i)));
        picture.open(QIODevice::WriteOnly);
        picture.write(QByteArray(20000, 'j'));
    }
    for (const char *other : {"Notes.rtf", "Read me.doc", ".hidden.txt"}) {
        QFile file(folder + QLatin1Char('/') + QLatin1String(other));
        file.open(QIODevice::WriteOnly);
    }

    qsizetype sink = 0;
    const double bare = medianMicroseconds(runs, [&] {
        sink += QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::NoSort).size();
    });
    const double scan = medianMicroseconds(runs, [&] { sink += words::CustomWords::scan(documents).size(); });
    const double withMenu = medianMicroseconds(runs, [&] {
        QMenu menu;
        for (const words::CustomWords::Category &c : words::CustomWords::scan(documents))
            menu.addAction(new MyCustomWordsMenuItem(menuCaption(c.menuName), menu.actions().size(), &menu));
        sink += menu.actions().size();
    });
    const double readOne = medianMicroseconds(runs, [&] {
        QStringList read;
        words::CustomWords::readWordFile(folder + QStringLiteral("/Category Aa.txt"), read);
        sink += read.size();
    });

    std::printf("custom folder of 100 word files (+100 pictures, 3 others), median of %d runs, microseconds\n", runs);
    std::printf("  baseline: listing the folder bare      %9.1f\n", bare);
    std::printf("  start-up scan (100 categories)         %9.1f\n", scan);
    std::printf("  scan and 100 CustomWords menu items    %9.1f\n", withMenu);
    std::printf("  reading one word file of 100 lines     %9.1f\n", readOne);

    // Folders of 100,000 entries: every entry is looked at, by its name.
    const int hugeRuns = std::max(1, runs / 10);
    const auto hugeFolder = [&](const char *title, const std::function<QString(int)> &name, int count) {
        QTemporaryDir hugeHome;
        const QString hugeDocuments = hugeHome.path() + QStringLiteral("/Documents");
        const QString folder = hugeDocuments + QStringLiteral("/QuillgroveCustomFolder");
        QDir().mkpath(folder);
        for (int i = 0; i < count; ++i) {
            QFile file(folder + QLatin1Char('/') + name(i));
            file.open(QIODevice::WriteOnly);
        }
        const double hugeBare = medianMicroseconds(hugeRuns, [&] {
            sink += QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::NoSort).size();
        });
        qsizetype found = 0;
        const double hugeScan = medianMicroseconds(hugeRuns, [&] {
            found = words::CustomWords::scan(hugeDocuments).size();
            sink += found;
        });
        std::printf("%s, median of %d runs, microseconds\n", title, hugeRuns);
        std::printf("  baseline: listing the folder bare      %9.1f\n", hugeBare);
        std::printf("  start-up scan (%3lld categories)         %9.1f\n", static_cast<long long>(found), hugeScan);
    };
    hugeFolder("custom folder of 100,000 word files",
               [](int i) { return QStringLiteral("Category %1.txt").arg(i, 6, 10, QLatin1Char('0')); }, 100000);
    hugeFolder("custom folder of 100,000 photos and 10 word files", [](int i) {
        return i < 10 ? QStringLiteral("Words %1.txt").arg(i)
                      : QStringLiteral("Photo %1.jpg").arg(i, 6, 10, QLatin1Char('0'));
    }, 100010);
    std::printf("  (checksum %lld)\n", static_cast<long long>(sink));
    return 0;
}
