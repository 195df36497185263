// The word display: one and two lines, tiles cut from the letter sheet, accents, colour clicks
// and the flash.

#include "BoardFixture.h"

#include <QTest>

namespace {

const QSize kArea(785, 102);

// A pixel inside the tile of a column of line 1 or 2, and one inside its bar.
QPoint tilePixel(int line, int column) { return {17 + 27 * column + 15, line == 1 ? 22 : 68}; }
QPoint barPixel(int line, int column) { return {24 + 27 * column + 7, line == 1 ? 47 : 93}; }

// What one column of a rendered display shows.
enum class Shows { Nothing, Bar, Tile };

Shows columnShows(const QImage &image, int line, int column, QRgb background)
{
    const bool bar = image.pixel(barPixel(line, column)) == qRgb(0, 0, 0);
    const bool tile = image.pixel(tilePixel(line, column)) != background;
    if (tile)
        return Shows::Tile;
    return bar ? Shows::Bar : Shows::Nothing;
}

// The display as a text: one character per column, '#' a tile, '_' a bar alone, ' ' nothing.
QString lineText(const QImage &image, int line, QRgb background)
{
    QString text;
    for (int c = 0; c < 26; ++c) {
        switch (columnShows(image, line, c, background)) {
        case Shows::Tile: text += u'#'; break;
        case Shows::Bar: text += u'_'; break;
        case Shows::Nothing: text += u' '; break;
        }
    }
    while (text.endsWith(u' '))
        text.chop(1);
    return text;
}

} // namespace

class TestWordDisplay : public QObject {
    Q_OBJECT

private slots:
    void layout_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("guessed");
        QTest::addColumn<qint64>("breakPosition");
        QTest::addColumn<QString>("line1");
        QTest::addColumn<QString>("line2");
        QTest::newRow("short word, nothing guessed") << "JAZZ" << "" << qint64(27) << "____" << "";
        QTest::newRow("short word, Z guessed") << "JAZZ" << "Z" << qint64(27) << "__##" << "";
        QTest::newRow("phrase, blank has no bar") << "ROCK ROLL" << "RO" << qint64(27) << "##__ ##__" << "";
        const QString a26(26, u'A');
        QTest::newRow("26 letters stay on one line") << a26 << "A" << qint64(27) << QString(26, u'#') << "";
        // Blanks at 4, 10, 16, 20 and 26: the break is at 26.
        QTest::newRow("30 characters break at 26")
            << "ABC EFGHI KLMNO QRS UVWXY ABCD" << "" << qint64(26)
            << "___ _____ _____ ___ _____" << "____";
        QTest::newRow("30 characters, A guessed")
            << "ABC EFGHI KLMNO QRS UVWXY ABCD" << "A" << qint64(26)
            << "#__ _____ _____ ___ _____" << "#___";
        // Blanks at 20, 27 and 40: the break is at 27 (40 would leave 39 characters before it).
        QTest::newRow("52 characters break at 27")
            << QString(19, u'B') + ' ' + QString(6, u'C') + ' ' + QString(12, u'D') + ' ' + QString(12, u'E')
            << "C" << qint64(27) << QString(19, u'_') + ' ' + QString(6, u'#')
            << QString(12, u'_') + ' ' + QString(12, u'_');
    }
    void layout()
    {
        QFETCH(QString, word);
        QFETCH(QString, guessed);
        QFETCH(qint64, breakPosition);
        QFETCH(QString, line1);
        QFETCH(QString, line2);
        BoardFixture f;
        f.game.ps.wordareacolorindex = 4;
        f.setWord(word);
        for (QChar c : guessed)
            f.guess(c);
        QCOMPARE(board::wordBreakPosition(f.game), breakPosition);
        const QImage image = f.render(board::paintWordArea, kArea);
        const QRgb background = synthetic::palette(4);
        QCOMPARE(image.pixel(0, 0), qRgb(0, 0, 0));
        QCOMPARE(image.pixel(784, 101), qRgb(0, 0, 0));
        QCOMPARE(image.pixel(1, 1), background);
        QCOMPARE(lineText(image, 1, background), line1);
        QCOMPARE(lineText(image, 2, background), line2);
        // Nothing is drawn right of the 26th column.
        for (int x = 17 + 27 * 25 + 30; x < 784; ++x)
            QCOMPARE(image.pixel(x, 30), background);
    }

    // The exact geometry of one tile and one bar, at both lines.
    void tileAndBarGeometry()
    {
        BoardFixture f;
        f.game.ps.wordareacolorindex = 4;
        f.setWord(QString(20, u'K') + ' ' + QString(10, u'K'));
        f.guess('K');
        const QImage image = f.render(board::paintWordArea, kArea);
        const QRgb k = synthetic::cell(0, 10);
        const QRgb background = synthetic::palette(4);
        for (int line = 1; line <= 2; ++line) {
            const int top = line == 1 ? 1 : 47;
            const int left = 17 + 27 * 3;
            // The tile covers 30 × 43 from its corner; its right neighbour overlaps it by 3.
            QCOMPARE(image.pixel(left + 1, top + 1), k);
            QCOMPARE(image.pixel(left + 26, top + 41), k);
            QCOMPARE(image.pixel(16, top + 20), background);
            // The bar: 15 × 3 from (24 + 27c, 46 or 92), in a column with nothing below it.
            const int column = line == 1 ? 12 : 3;
            const int barLeft = 24 + 27 * column;
            const int barTop = line == 1 ? 46 : 92;
            for (int dx = 0; dx < 15; ++dx)
                for (int dy = 0; dy < 3; ++dy)
                    QCOMPARE(image.pixel(barLeft + dx, barTop + dy), qRgb(0, 0, 0));
            QCOMPARE(image.pixel(barLeft - 1, barTop + 1), background);
            QCOMPARE(image.pixel(barLeft + 15, barTop + 1), background);
            QCOMPARE(image.pixel(barLeft + 7, barTop - 1), background);
        }
        // The last row of a line-1 tile is y 43; below it the background until the bar.
        QCOMPARE(image.pixel(17 + 27 * 12 + 15, 44), background);
        QCOMPARE(image.pixel(17 + 27 * 12 + 15, 43), k);
        // Line 2's tiles come after all bars and cover the lower two rows of line 1's bars.
        QCOMPARE(image.pixel(24 + 27 * 3 + 7, 46), qRgb(0, 0, 0));
        QCOMPARE(image.pixel(24 + 27 * 3 + 7, 47), k);
    }

    // Each character shows its own cell of the sheet: the row by case and accent, the column by
    // letter or by its place among the accented capitals.
    void tilesFromTheSheet_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QChar>("guess");
        QTest::addColumn<int>("uppercase");
        QTest::addColumn<int>("position");  // from 1
        QTest::addColumn<int>("row");       // 0 capitals, 1 small, 2 accented capitals, 3 accented small
        QTest::addColumn<int>("column");
        QTest::newRow("capital") << "JAZZ" << QChar('Z') << 1 << 3 << 0 << 25;
        QTest::newRow("small") << "JAZZ" << QChar('A') << 0 << 2 << 1 << 0;
        QTest::newRow("E acute") << "CAFÉ" << QChar('E') << 1 << 4 << 2 << 9;
        QTest::newRow("e acute small") << "café" << QChar('E') << 0 << 4 << 3 << 9;
        QTest::newRow("plain E beside an accented one") << "ÉTÉ" << QChar('T') << 1 << 2 << 0 << 19;
        QTest::newRow("A grave") << "VOILÀ" << QChar('A') << 1 << 5 << 2 << 0;
        QTest::newRow("sharp s") << "STRAßE" << QChar('S') << 1 << 5 << 2 << 24;
        QTest::newRow("sharp s small") << "STRAßE" << QChar('S') << 0 << 5 << 3 << 24;
        QTest::newRow("fl ligature") << QString::fromUtf16(u"\uFB02OW") << QChar('F') << 1 << 1 << 2 << 12;
        QTest::newRow("OE ligature") << "ŒUVRE" << QChar('O') << 1 << 1 << 2 << 23;
        QTest::newRow("y diaeresis") << "ÿ" << QChar('Y') << 1 << 1 << 2 << 29;
        QTest::newRow("fi ligature shows F") << QString::fromUtf16(u"\uFB01NE") << QChar('F') << 1 << 1 << 0 << 5;
    }
    void tilesFromTheSheet()
    {
        QFETCH(QString, word);
        QFETCH(QChar, guess);
        QFETCH(int, uppercase);
        QFETCH(int, position);
        QFETCH(int, row);
        QFETCH(int, column);
        BoardFixture f;
        f.game.ps.worduppercase = quint8(uppercase);
        f.setWord(word);
        f.guess(guess);
        const QImage image = f.render(board::paintWordArea, kArea);
        QCOMPARE(image.pixel(tilePixel(1, position - 1)), synthetic::cell(row, column));
    }

    void missingSheetDrawsNoTiles()
    {
        BoardFixture f;
        f.platform.resources = QDir::temp().filePath(QStringLiteral("no-such-resources"));
        assets::setFolders(&f.platform);
        f.setWord(QStringLiteral("JAZZ"));
        f.guess('Z');
        const QImage image = f.render(board::paintWordArea, kArea);
        QCOMPARE(lineText(image, 1, synthetic::palette(18)), QStringLiteral("____"));
    }

    void emptyWordShowsOnlyBackground()
    {
        BoardFixture f;
        f.setWord(QString());
        const QImage image = f.render(board::paintWordArea, kArea);
        for (int x = 1; x < 784; x += 7)
            for (int y = 1; y < 101; y += 5)
                QCOMPARE(image.pixel(x, y), synthetic::palette(18));
    }

    void colourClick_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("next");
        QTest::addColumn<int>("soundon");
        QTest::newRow("steps") << 4 << 5 << 1;
        QTest::newRow("18 wraps to 0") << 18 << 0 << 1;
        QTest::newRow("silent") << 0 << 1 << 0;
    }
    void colourClick()
    {
        QFETCH(int, index);
        QFETCH(int, next);
        QFETCH(int, soundon);
        BoardFixture f;
        f.game.ps.soundon = quint8(soundon);
        f.game.ps.wordareacolorindex = index;
        QVERIFY(!f.game.WordArea_MouseDown(10, 10));
        QCOMPARE(f.game.ps.wordareacolorindex, next);
        QStringList expected{"repaint WordArea"};
        if (soundon)
            expected << "play WordBackClick";
        QCOMPARE(f.log.entries(), expected);
    }

    void flash_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("flashes");
        QTest::addColumn<int>("flashIndex");
        QTest::newRow("three flashes") << 4 << 3 << 5;
        QTest::newRow("from 18 flashes 0") << 18 << 3 << 0;
        QTest::newRow("one flash") << 7 << 1 << 8;
        QTest::newRow("five flashes") << 0 << 5 << 1;
    }
    void flash()
    {
        QFETCH(int, index);
        QFETCH(int, flashes);
        QFETCH(int, flashIndex);
        BoardFixture f;
        f.game.ps.wordareacolorindex = index;
        f.game.ps.wordflashes = flashes;
        QList<qint64> shown;
        f.window.onRepaint = [&](Area area) {
            QCOMPARE(area, Area::WordArea);
            shown << f.game.shownWordAreaColorIndex();
            // The preferences record keeps the player's colour all through the flash.
            QCOMPARE(f.game.ps.wordareacolorindex, index);
        };
        f.game.flashwordarea();

        QStringList expected;
        QList<qint64> expectedShown;
        for (int n = 1; n <= flashes; ++n) {
            expected << "repaint WordArea" << "play guessclick" << "wait 20" << "repaint WordArea" << "play guessclick";
            if (n < flashes)
                expected << "wait 20";
            expectedShown << flashIndex << index;
        }
        QCOMPARE(f.log.entries(), expected);
        QCOMPARE(shown, expectedShown);
        QCOMPARE(f.game.ps.wordareacolorindex, index);
        QCOMPARE(f.game.wordAreaFlashIndex, qint64(-1));
        // The flash colour is painted.
        f.game.wordAreaFlashIndex = flashIndex;
        QCOMPARE(f.render(board::paintWordArea, kArea).pixel(5, 5), synthetic::palette(flashIndex));
    }

    void flashSilentWaitsTheSame()
    {
        BoardFixture f;
        f.game.ps.soundon = 0;
        f.game.flashwordarea();
        QCOMPARE(f.log.entries(),
                 (QStringList{"repaint WordArea", "wait 20", "repaint WordArea", "wait 20", "repaint WordArea",
                              "wait 20", "repaint WordArea", "wait 20", "repaint WordArea", "wait 20",
                              "repaint WordArea"}));
    }

    // The number of flashes is read again before each flash.
    void flashCountReadEachTime()
    {
        BoardFixture f;
        f.game.ps.soundon = 0;
        f.game.ps.wordflashes = 5;
        f.platform.duringWait(1, [&] { f.game.ps.wordflashes = 1; });
        f.game.flashwordarea();
        QCOMPARE(f.log.entries(), (QStringList{"repaint WordArea", "wait 20", "repaint WordArea"}));
    }

    // A colour click during a flash lasts only until the flash's next step; one before the flash
    // (during the reveal of a lost game) lasts.
    void colourClickDuringFlash()
    {
        BoardFixture f;
        f.game.ps.soundon = 0;
        f.game.ps.wordareacolorindex = 4;
        f.game.ps.wordflashes = 2;
        QList<qint64> shown;
        f.window.onRepaint = [&](Area) { shown << f.game.shownWordAreaColorIndex(); };
        f.platform.duringWait(3, [&] { QVERIFY(!f.game.WordArea_MouseDown(1, 1)); });   // flash colour shown
        f.platform.duringWait(25, [&] { QVERIFY(!f.game.WordArea_MouseDown(1, 1)); });  // between flashes
        f.game.flashwordarea();
        QCOMPARE(shown, (QList<qint64>{5, 6, 4, 5, 5, 4}));
        QCOMPARE(f.game.ps.wordareacolorindex, 4);

        // Before the flash the step lasts, and the flash starts from it.
        QVERIFY(!f.game.WordArea_MouseDown(1, 1));
        QCOMPARE(f.game.ps.wordareacolorindex, 5);
        shown.clear();
        f.game.flashwordarea();
        QCOMPARE(shown.first(), qint64(6));
        QCOMPARE(shown.last(), qint64(5));
    }
};

QTEST_MAIN(TestWordDisplay)
#include "tst_worddisplay.moc"
