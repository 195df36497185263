// The statistics box: its two lines, their aligned columns, the painting and the colour click.

#include "board/OtherAreasSupport.h"

#include <QFontInfo>
#include <QSet>

using namespace testsupport;

namespace {
struct Record {
    qint64 wins, losses, streak;
    int totalgames, totalwins, totallosses, starts;
};
void setRecord(GameState &s, const Record &r)
{
    s.tempwins = r.wins;
    s.templosses = r.losses;
    s.tempstreakcount = r.streak;
    s.ps.totalgames = r.totalgames;
    s.ps.totalwins = r.totalwins;
    s.ps.totallosses = r.totallosses;
    s.ps.programstarts = r.starts;
}

// The box of the text's pixels in rows top to bottom, inside the outline: those that are not
// the box's fill.
QRect inkOf(const QImage &box, int top, int bottom)
{
    const QRgb fill = box.pixel(1, 1);
    QRect ink;
    for (int y = top; y <= bottom; ++y)
        for (int x = 1; x < box.width() - 1; ++x)
            if (box.pixel(x, y) != fill)
                ink |= QRect(x, y, 1, 1);
    return ink;
}

QRgb darkest(const QImage &box, const QRect &area)
{
    QRgb dark = qRgb(255, 255, 255);
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(box.pixel(x, y)) < qGray(dark))
                dark = box.pixel(x, y);
    return dark;
}
} // namespace
Q_DECLARE_METATYPE(Record)

class TestStatistics : public QObject {
    Q_OBJECT

private slots:
    void lines_data()
    {
        QTest::addColumn<Record>("record");
        QTest::addColumn<QString>("line1");
        QTest::addColumn<QString>("line2");
        QTest::newRow("fresh run") << Record{0, 0, 0, 12, 7, 5, 3}
                                   << "Games: 000000   Wins: 000000  Losses: 000000  Streak: +0"
                                   << "Total: 000012  Total: 000007   Total: 000005  Starts: 000003";
        QTest::newRow("winning streak") << Record{5, 1, 2, 106, 55, 51, 40}
                                        << "Games: 000006   Wins: 000005  Losses: 000001  Streak: +2"
                                        << "Total: 000106  Total: 000055   Total: 000051  Starts: 000040";
        QTest::newRow("losing streak") << Record{1, 3, -3, 4, 1, 3, 1}
                                       << "Games: 000004   Wins: 000001  Losses: 000003  Streak: -3"
                                       << "Total: 000004  Total: 000001   Total: 000003  Starts: 000001";
        QTest::newRow("a million") << Record{999999, 1, -1, 1000000, 999999, 1, 999999}
                                   << "Games: 1000000   Wins: 999999  Losses: 000001  Streak: -1"
                                   << "Total: 1000000  Total: 999999   Total: 000001  Starts: 999999";
        QTest::newRow("largest counts") << Record{0, 0, -2000000000, 2000000000, 2000000000, 2000000000, 2000000000}
                                        << "Games: 000000   Wins: 000000  Losses: 000000  Streak: -2000000000"
                                        << "Total: 2000000000  Total: 2000000000   Total: 2000000000  Starts: 2000000000";
    }
    void lines()
    {
        QFETCH(Record, record);
        QFETCH(QString, line1);
        QFETCH(QString, line2);
        AreaFixture f;
        setRecord(f.game, record);
        QCOMPARE(board::statisticsLine1(f.game), line1);
        QCOMPARE(board::statisticsLine2(f.game), line2);

        // Painted on the box's colour, in black, from x 5, one line on each of the baselines 27
        // and 54 (their digits and capitals end on the row just above it).
        f.game.ps.scoreareacolorindex = 13;
        const QImage painted = render(board::paintScoreArea, QSize(730, 68), f.game);
        verifyBoxAndOutline(painted, qRgb(0x66, 0x99, 0xCC));
        const QRect ink1 = inkOf(painted, 1, 34);
        const QRect ink2 = inkOf(painted, 34, 66);
        QVERIFY(!ink1.isEmpty() && !ink2.isEmpty());
        for (const QRect &ink : {ink1, ink2}) {
            QVERIFY2(ink.left() >= 5 && ink.left() <= 8, qPrintable(QString::number(ink.left())));
            QVERIFY2(ink.height() >= 10 && ink.height() <= 20, qPrintable(QString::number(ink.height())));
        }
        QCOMPARE(ink1.bottom(), 26);
        QCOMPARE(ink2.bottom(), 53);
        QVERIFY(closeTo(darkest(painted, ink1), qRgb(0, 0, 0), 40));
        // A fixed-pitch font: the longer line is the wider one, in proportion (while both fit).
        if (ink1.right() >= 728 || ink2.right() >= 728)
            return;
        const double pitch1 = double(ink1.width()) / line1.size(), pitch2 = double(ink2.width()) / line2.size();
        QVERIFY2(qAbs(pitch1 - pitch2) < 0.5, qPrintable(QStringLiteral("%1 and %2").arg(pitch1).arg(pitch2)));
    }

    // The numbers of both lines start in the same four columns (the labels have equal
    // lengths), which the fixed-pitch font turns into the same pixel positions: the same change
    // of digits in a column of either line changes the same pixel columns.
    void columnsAlign_data()
    {
        QTest::addColumn<Record>("line1Changed");
        QTest::addColumn<Record>("line2Changed");
        // Games 579 -> 580 and Wins 123 -> 124, on each line.
        QTest::newRow("games and wins") << Record{124, 456, -11, 579, 123, 456, 10000}
                                        << Record{123, 456, -11, 580, 124, 456, 10000};
        // Games 579 -> 580 and Losses 456 -> 457.
        QTest::newRow("games and losses") << Record{123, 457, -11, 579, 123, 456, 10000}
                                          << Record{123, 456, -11, 580, 123, 457, 10000};
        // The streak's first digit under the starts' second: -11 -> -21, 010000 -> 020000.
        QTest::newRow("streak and starts") << Record{123, 456, -21, 579, 123, 456, 10000}
                                           << Record{123, 456, -11, 579, 123, 456, 20000};
    }
    void columnsAlign()
    {
        QFETCH(Record, line1Changed);
        QFETCH(Record, line2Changed);
        const auto paint = [](const Record &r) {
            AreaFixture f;
            setRecord(f.game, r);
            return render(board::paintScoreArea, QSize(730, 68), f.game);
        };
        const QImage base = paint(Record{123, 456, -11, 579, 123, 456, 10000});
        const QImage first = paint(line1Changed);
        const QImage second = paint(line2Changed);
        // The pixel columns in which each change shows, and the rows it keeps to.
        const auto changed = [&base](const QImage &other, int top, int bottom) {
            QSet<int> columns;
            for (int y = 0; y < base.height(); ++y)
                for (int x = 0; x < base.width(); ++x)
                    if (base.pixel(x, y) != other.pixel(x, y)) {
                        if (y < top || y > bottom)
                            return QSet<int>{-1};  // a change outside its line
                        columns.insert(x);
                    }
            return columns;
        };
        const QSet<int> columns1 = changed(first, 1, 33);
        const QSet<int> columns2 = changed(second, 34, 66);
        QVERIFY(!columns1.isEmpty() && !columns1.contains(-1));
        QVERIFY(!columns2.contains(-1));
        QCOMPARE(columns1, columns2);

        AreaFixture f;
        setRecord(f.game, Record{123, 456, -7, 579, 123, 456, 88});
        const QString line1 = board::statisticsLine1(f.game);
        const QString line2 = board::statisticsLine2(f.game);
        for (int column : {7, 22, 38, 54}) {
            // each label ends with its blank where its number (or the streak's sign) starts
            QVERIFY2(line1.at(column - 1) == u' ' && line1.at(column) != u' ', qPrintable(line1));
            QVERIFY2(line2.at(column - 1) == u' ' && line2.at(column).isDigit(), qPrintable(line2));
        }
        QVERIFY(QFontInfo(board::statisticsFont()).fixedPitch());
    }

    // With six-digit numbers both lines fit inside the outline at the design width.
    void sixDigitsFit()
    {
        AreaFixture f;
        setRecord(f.game, Record{999999, 0, 99, 999999, 999999, 999999, 999999});
        const QImage painted = render(board::paintScoreArea, QSize(730, 68), f.game);
        const QRect ink = inkOf(painted, 1, 66);
        QVERIFY2(ink.right() < 728, qPrintable(QString::number(ink.right())));
    }

    // Each click steps the colour, 18 wrapping to 0, repaints at once and then clicks.
    void clickStepsTheColour_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("next");
        QTest::addColumn<bool>("sound");
        QTest::newRow("default 7") << 7 << 8 << true;
        QTest::newRow("18 wraps to 0") << 18 << 0 << true;
        QTest::newRow("silent") << 0 << 1 << false;
    }
    void clickStepsTheColour()
    {
        QFETCH(int, start);
        QFETCH(int, next);
        QFETCH(bool, sound);
        AreaFixture f;
        f.game.ps.soundon = sound ? 1 : 0;
        f.game.ps.scoreareacolorindex = start;
        QRgb shownAtRepaint = 0;
        f.window.onRepaint = [&](Area) {
            shownAtRepaint = render(board::paintScoreArea, QSize(730, 68), f.game).pixel(2, 2);
        };
        QVERIFY(!f.game.ScoreArea_MouseDown(10, 10));
        QCOMPARE(f.game.ps.scoreareacolorindex, next);
        QCOMPARE(shownAtRepaint, f.game.thecolors[std::size_t(next)].rgb());
        QStringList expected{"repaint ScoreArea"};
        if (sound)
            expected << "play ScoreClick";
        QCOMPARE(f.log.entries(), expected);
    }

    void continueClickStartsTheNextGame()
    {
        AreaFixture f;
        f.game.ps.scoreareacolorindex = 3;
        f.enterContinueState();
        QVERIFY(f.game.ScoreArea_MouseDown(10, 10));
        QVERIFY(f.nextGameStarted());
        QCOMPARE(f.game.ps.scoreareacolorindex, 3);
        QVERIFY(f.log.only({"play"}).isEmpty());
    }
};

QTEST_MAIN(TestStatistics)
#include "tst_statistics.moc"
