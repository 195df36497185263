// The remaining-guess column: the stack of bars for every maximum and every number of guesses
// left, the bar colours, the click that draws new colours and the flash after a miss.

#include "board/OtherAreasSupport.h"

using namespace testsupport;

namespace {
const QSize kSize(68, 245);
} // namespace

// Each private slot is run by QTest as one test; a slot named X_data supplies rows, and X runs
// once per row, fetching that row's columns by name.
class TestGuessColumn : public QObject {
    Q_OBJECT

private slots:
    void layout_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("maxGuesses");
        QTest::addColumn<int>("barHeight");
        QTest::addColumn<int>("margin");
        QTest::addColumn<int>("lowestTop");
        QTest::addColumn<int>("highestTop");
        // Worked check on this row: the lowest bar ends at 175 + 43 = 218, which leaves the margin
        // of 27 below it in a window 245 high. Tops step by 43 + 6 = 49, so the fourth bar starts
        // at 175 - 3 * 49 = 28, one below the margin. Every row keeps that gap of 6 and that top
        // of margin + 1.
        QTest::newRow("4") << 245 << 4 << 43 << 27 << 175 << 28;
        QTest::newRow("6") << 245 << 6 << 29 << 20 << 196 << 21;
        QTest::newRow("8") << 245 << 8 << 21 << 17 << 207 << 18;
        QTest::newRow("10") << 245 << 10 << 16 << 15 << 214 << 16;
        QTest::newRow("12") << 245 << 12 << 12 << 17 << 216 << 18;
        QTest::newRow("taller window, 6") << 445 << 6 << 57 << 36 << 352 << 37;
    }
    void layout()
    {
        QFETCH(int, height);
        QFETCH(int, maxGuesses);
        QFETCH(int, barHeight);
        QFETCH(int, margin);
        QFETCH(int, lowestTop);
        QFETCH(int, highestTop);
        // barTop counts slots from the bottom: slot 1 is the lowest bar and slot maxGuesses the
        // highest, so these two calls pin both ends of the stack.
        const board::GuessColumnLayout layout = board::guessColumnLayout(height, maxGuesses);
        QCOMPARE(layout.barHeight, barHeight);
        QCOMPARE(layout.margin, margin);
        QCOMPARE(layout.barTop(height, 1), lowestTop);
        QCOMPARE(layout.barTop(height, maxGuesses), highestTop);
    }

    // Every maximum with every number of guesses left: a framed bar in each slot up to the
    // guesses left, counted from the bottom, and only background above.
    void barsForEveryMaximumAndGuessesLeft_data()
    {
        QTest::addColumn<int>("maxGuesses");
        for (int m : {4, 6, 8, 10, 12})
            QTest::addRow("%d", m) << m;
    }
    void barsForEveryMaximumAndGuessesLeft()
    {
        QFETCH(int, maxGuesses);
        AreaFixture f;
        // Only guesstogo changes inside the loop below; the maximum and both colour indices stay
        // fixed for every repaint of this row.
        f.game.ps.maxguesses = maxGuesses;
        // Background index 0 must paint the white that every check outside a bar expects.
        f.game.ps.guessareacolorindex = 0;
        f.game.theguesscolorindex = 1;
        const board::GuessColumnLayout layout = board::guessColumnLayout(kSize.height(), maxGuesses);
        const QRgb background = qRgb(255, 255, 255);
        // left runs from 0, where every slot must be empty, to maxGuesses, where every slot is
        // filled.
        for (int left = 0; left <= maxGuesses; ++left) {
            f.game.guesstogo = left;
            const QImage painted = render(board::paintGuessArea, kSize, f.game);
            verifyBoxAndOutline(painted, background);
            for (int i = 1; i <= maxGuesses; ++i) {
                const int top = layout.barTop(kSize.height(), i);
                const int bottom = top + layout.barHeight - 1;
                const QString where = QStringLiteral("%1 left, slot %2").arg(left).arg(i);
                if (i <= left) {
                    // With the lowest index at 1, guessBarColorIndex gives 1, 2, 3 and so on from
                    // the bottom, as the four-bar row of the next test also shows.
                    const QRgb fill = f.game.thecolors[std::size_t(board::guessBarColorIndex(1, i))].rgb();
                    // Frame corners are black at the bar's top-left (6, top) and bottom-right (61,
                    // bottom) in the 68-wide window.
                    QVERIFY2(painted.pixel(6, top) == qRgb(0, 0, 0) && painted.pixel(61, bottom) == qRgb(0, 0, 0),
                             qPrintable(where));
                    // The fill begins one pixel inside the frame on each side.
                    QVERIFY2(painted.pixel(7, top + 1) == fill && painted.pixel(60, bottom - 1) == fill,
                             qPrintable(where));
                    // Columns 5 and 62 and the rows just above and below a bar stay background, so
                    // bars neither widen nor touch their neighbours.
                    QVERIFY2(painted.pixel(5, top) == background && painted.pixel(62, bottom) == background,
                             qPrintable(where));
                    QVERIFY2(painted.pixel(30, top - 1) == background && painted.pixel(30, bottom + 1) == background,
                             qPrintable(where));
                } else {
                    // An empty slot shows background both where its frame would be and at its
                    // middle.
                    QVERIFY2(painted.pixel(6, top) == background && painted.pixel(30, top + layout.barHeight / 2) ==
                                                                        background,
                             qPrintable(where));
                }
            }
        }
    }

    void barColoursRunOnAndWrapPastZero_data()
    {
        QTest::addColumn<int>("maxGuesses");
        QTest::addColumn<qint64>("lowest");
        QTest::addColumn<QList<int>>("indices");
        // Indices run upward from the lowest bar's index and step from 18 back to 1, never to 0.
        // For example, a lowest index of 18 gives 18, then 1 to 5.
        QTest::newRow("18, six bars") << 6 << qint64(18) << QList<int>{18, 1, 2, 3, 4, 5};
        QTest::newRow("10, twelve bars") << 12 << qint64(10) << QList<int>{10, 11, 12, 13, 14, 15, 16, 17, 18, 1, 2, 3};
        QTest::newRow("1, four bars") << 4 << qint64(1) << QList<int>{1, 2, 3, 4};
    }
    void barColoursRunOnAndWrapPastZero()
    {
        QFETCH(int, maxGuesses);
        QFETCH(qint64, lowest);
        QFETCH(QList<int>, indices);
        AreaFixture f;
        f.game.ps.maxguesses = maxGuesses;
        f.game.guesstogo = maxGuesses;
        f.game.theguesscolorindex = lowest;
        const QImage painted = render(board::paintGuessArea, kSize, f.game);
        const board::GuessColumnLayout layout = board::guessColumnLayout(kSize.height(), maxGuesses);
        for (int i = 1; i <= maxGuesses; ++i) {
            // The index function and the colour painted at column 34, mid-bar, are both held to
            // the same expected index.
            QCOMPARE(board::guessBarColorIndex(lowest, i), indices[i - 1]);
            const int middle = layout.barTop(kSize.height(), i) + layout.barHeight / 2;
            QCOMPARE(painted.pixel(34, middle), f.game.thecolors[std::size_t(indices[i - 1])].rgb());
        }
    }

    // A click draws the lowest bar's colour from 1 to 18, repaints at once and clicks.
    void clickDrawsNewColours_data()
    {
        QTest::addColumn<bool>("sound");
        QTest::newRow("sound") << true;
        QTest::newRow("silent") << false;
    }
    void clickDrawsNewColours()
    {
        QFETCH(bool, sound);
        AreaFixture f;
        f.game.ps.soundon = sound ? 1 : 0;
        f.game.guesstogo = 6;
        // The queued value makes the 1..18 random draw return 18, the top of its range.
        f.platform.queueRandom({18});
        QRgb lowestAtRepaint = 0;
        // The lowest bar is sampled at the moment the repaint is asked for, so the new index must
        // already be stored by then. 196 + 14 is the six-guess layout's lowest top plus half its
        // bar height of 29.
        f.window.onRepaint = [&](Area) {
            lowestAtRepaint = render(board::paintGuessArea, kSize, f.game).pixel(34, 196 + 14);
        };
        // A colour click reports false here, while the click in the continue state below reports
        // true.
        QVERIFY(!f.game.GuessArea_MouseDown(30, 30));
        QCOMPARE(f.game.theguesscolorindex, qint64(18));
        QCOMPARE(lowestAtRepaint, qRgb(0xFF, 0x66, 0x66));
        // The log order is the draw, then the repaint, then the click sound only when sound is on.
        QStringList expected{"random 1..18 = 18", "repaint GuessArea"};
        if (sound)
            expected << "play guessclick";
        QCOMPARE(f.log.entries(), expected);
        // Only the bar colours change; the area's background index keeps its fixture value.
        QCOMPARE(f.game.ps.guessareacolorindex, 0);  // the background is not the click's
    }

    void continueClickStartsTheNextGame()
    {
        AreaFixture f;
        // Seven is checked below to show that the continue click leaves the bar colours alone.
        f.game.theguesscolorindex = 7;
        f.enterContinueState();
        QVERIFY(f.game.GuessArea_MouseDown(30, 30));
        QVERIFY(f.nextGameStarted());
        QCOMPARE(f.game.theguesscolorindex, qint64(7));
        // No colour draw and no sound may appear in the log.
        QVERIFY(f.log.only({"play", "random"}).isEmpty());
    }

    // The flash shows the column grey for 10 ticks with a click before and after. The grey is
    // never put into the preferences, so a save during the flash stores the player's colour.
    void flashShowsGreyAndKeepsThePreferences()
    {
        AreaFixture f;
        f.game.ps.guessareacolorindex = 4;
        f.game.guesstogo = 5;
        QList<QRgb> shown;
        // Each repaint records pixel (2, 2), inside the outline, so the list holds the background
        // shown at that moment.
        f.window.onRepaint = [&](Area) { shown << render(board::paintGuessArea, kSize, f.game).pixel(2, 2); };
        int storedDuringWait = -1;
        // The callback reads the preference while the flash waits, the moment a save could happen.
        f.platform.duringWait(5, [&] { storedDuringWait = f.game.ps.guessareacolorindex; });
        f.game.flashguessarea();
        QCOMPARE(f.log.entries(), (QStringList{"repaint GuessArea", "play guessclick", "wait 10", "repaint GuessArea",
                                              "play guessclick"}));
        // Grey shows first, then the colour for index 4 once the wait is over.
        QCOMPARE(shown, (QList<QRgb>{qRgb(0xCC, 0xCC, 0xCC), qRgb(0x99, 0xFF, 0xFF)}));
        QCOMPARE(storedDuringWait, 4);
        QCOMPARE(f.game.ps.guessareacolorindex, 4);

        f.log.clear();
        // With sound off, the same flash keeps both repaints and the wait but drops both clicks.
        f.game.ps.soundon = 0;
        f.game.flashguessarea();
        QCOMPARE(f.log.entries(), (QStringList{"repaint GuessArea", "wait 10", "repaint GuessArea"}));
    }

    // A miss during the wait flashes again inside the flash: the inner one leaves the grey it
    // found, the outer one brings the column's own colour back.
    void flashInsideAFlash()
    {
        AreaFixture f;
        f.game.ps.guessareacolorindex = 2;
        f.game.ps.soundon = 0;
        QList<QRgb> shown;
        f.window.onRepaint = [&](Area) { shown << render(board::paintGuessArea, kSize, f.game).pixel(2, 2); };
        // A second flash runs from inside the first one's wait, as a miss during it would.
        f.platform.duringWait(3, [&] { f.game.flashguessarea(); });
        f.game.flashguessarea();
        const QRgb grey = qRgb(0xCC, 0xCC, 0xCC);
        // The four paints are: the outer grey, the inner grey, the inner restore showing the grey
        // it found, then the outer restore showing index 2's colour.
        QCOMPARE(shown, (QList<QRgb>{grey, grey, grey, qRgb(0xFF, 0x99, 0x99)}));
        QCOMPARE(f.game.ps.guessareacolorindex, 2);
        // The shown index ends back at the stored one, not stuck on grey.
        QCOMPARE(f.game.shownGuessAreaColorIndex(), qint64(2));
    }
};

// QTEST_MAIN supplies main, which creates the application and runs every slot of the class.
QTEST_MAIN(TestGuessColumn)
#include "tst_guesscolumn.moc"
