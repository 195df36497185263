// The statistics box: its two lines, their aligned columns, the painting and the colour click.

#include "board/OtherAreasSupport.h"

#include <QFontInfo>
#include <QFontMetrics>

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

        // Painted on the box's colour at x 5, baselines 27 and 54, in the box's font.
        f.game.ps.scoreareacolorindex = 13;
        const QImage painted = render(board::paintScoreArea, QSize(730, 68), f.game);
        verifyBoxAndOutline(painted, qRgb(0x66, 0x99, 0xCC));
        QImage expected(730, 68, QImage::Format_RGB32);
        expected.fill(QColor(0x66, 0x99, 0xCC));
        QPainter p(&expected);
        p.setPen(Qt::black);
        p.drawRect(0, 0, 729, 67);
        p.setFont(board::statisticsFont());
        p.drawText(QPoint(5, 27), line1);
        p.drawText(QPoint(5, 54), line2);
        p.end();
        QCOMPARE(painted, expected);
    }

    // The numbers of both lines start in the same four columns, which the fixed-pitch font turns
    // into the same pixel positions; with six-digit numbers both lines fit the design width.
    void columnsAlign()
    {
        AreaFixture f;
        setRecord(f.game, Record{123, 456, -7, 579, 123, 456, 88});
        const QString line1 = board::statisticsLine1(f.game);
        const QString line2 = board::statisticsLine2(f.game);
        const QFont font = board::statisticsFont();
        QVERIFY(QFontInfo(font).fixedPitch());
        QCOMPARE(QFontInfo(font).pixelSize(), 20);
        const QFontMetrics metrics(font);
        for (int column : {7, 22, 38, 54}) {
            // each label ends with its blank where its number (or the streak's sign) starts
            QVERIFY2(line1.at(column - 1) == u' ' && line1.at(column) != u' ', qPrintable(line1));
            QVERIFY2(line2.at(column - 1) == u' ' && line2.at(column).isDigit(), qPrintable(line2));
            QCOMPARE(metrics.horizontalAdvance(line1.left(column)), metrics.horizontalAdvance(line2.left(column)));
        }
        QVERIFY2(5 + metrics.horizontalAdvance(line2) <= 729, "the second line fits inside the outline");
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
