// The two case arrows: their pictures, and a click that ends over an arrow switching the case.

#include "board/OtherAreasSupport.h"

using namespace testsupport;

namespace {

// The parts of one arrow a test needs.
struct Arrow {
    // Member pointers to the arrow's press, drag and release handlers, called as (game.*down)(x,
    // y); the press handler's bool says whether the arrow takes the press.
    bool (Game::*down)(qint64, qint64);
    void (Game::*drag)(qint64, qint64);
    void (Game::*up)(qint64, qint64);
    // The area's paint function, handed to render together with size, the arrow area's design size
    // in pixels.
    Painter paint;
    QSize size;
    // File names of the released and pressed pictures; colourOf turns each into the colour the
    // tests search the painted image for.
    const char *released;
    const char *pressed;
    // The area the game repaints after this arrow switches its case.
    QString switchedArea;
};

// true gives the tall word arrow (26 × 102), false the letter arrow (26 × 45); the braced values
// follow Arrow's field order.
Arrow arrow(bool word)
{
    if (word)
        return {&Game::WordUpDownArea_MouseDown, &Game::WordUpDownArea_MouseDrag, &Game::WordUpDownArea_MouseUp,
                board::paintWordUpDownArea, {26, 102}, "BigArrow.png", "BigArrowPressed.png", "WordArea"};
    return {&Game::LetterUpDownArea_MouseDown, &Game::LetterUpDownArea_MouseDrag, &Game::LetterUpDownArea_MouseUp,
            board::paintLetterUpDownArea, {26, 45}, "LittleArrow.png", "LittleArrowPressed.png", "LetterArea"};
}

// Both return references, so a test can read the case flag and replace the picture slot the paint
// reads; the fixture starts each case at 1, which one click turns to 0.
uint8_t &caseOf(Game &game, bool word) { return word ? game.ps.worduppercase : game.ps.letteruppercase; }
QImage &shownPicture(Game &game, bool word) { return word ? game.gWordUpDownPict : game.gLetterUpDownPict; }

// The arrow as the main window opens it: showing its released picture.
void openArrows(Game &game)
{
    // clickSwitchesTheCase compares the slot against these same assets after a release, so a
    // switch must leave the released picture shown.
    game.gWordUpDownPict = assets::BigArrow();
    game.gLetterUpDownPict = assets::LittleArrow();
}

} // namespace

class TestCaseArrows : public QObject {
    Q_OBJECT

private slots:
    // Shared by every test whose _data slot only calls it, so each of those runs once per arrow.
    void arrows_data()
    {
        QTest::addColumn<bool>("word");
        QTest::newRow("word arrow") << true;
        QTest::newRow("letter arrow") << false;
    }

    // The picture the arrow holds, centred on white inside the black outline.
    void paintCentresThePicture_data() { arrows_data(); }
    void paintCentresThePicture()
    {
        QFETCH(bool, word);
        AreaFixture f;
        openArrows(f.game);
        const Arrow a = arrow(word);
        for (const char *file : {a.released, a.pressed}) {
            // Each picture in turn is loaded into the slot the paint reads, so both the released
            // and pressed pictures are checked.
            shownPicture(f.game, word) = QImage(f.platform.resources + "/" + QLatin1String(file));
            const QImage painted = render(a.paint, a.size, f.game);
            verifyBoxAndOutline(painted, qRgb(255, 255, 255));
            const QSize pic = shownPicture(f.game, word).size();
            // The top-left corner is half the spare room, truncated: a 19-pixel-wide picture in
            // the 26-pixel arrow leaves 7, half is 3.5, so it is drawn from x = 3.
            const QRect expected(int((a.size.width() - pic.width()) / 2.0), int((a.size.height() - pic.height()) / 2.0),
                                 pic.width(), pic.height());
            QCOMPARE(boundsOf(painted, colourOf(file)), expected);
        }
    }

    void missingPictureDrawsAnEmptyArrow_data() { arrows_data(); }
    void missingPictureDrawsAnEmptyArrow()
    {
        QFETCH(bool, word);
        AreaFixture f;
        // An empty image is what the slot holds when a picture could not be loaded.
        shownPicture(f.game, word) = QImage();
        const Arrow a = arrow(word);
        const QImage painted = render(a.paint, a.size, f.game);
        verifyBoxAndOutline(painted, qRgb(255, 255, 255));
        // Inside the one-pixel outline, the white bounds must span the whole inner rectangle.
        QCOMPARE(boundsOf(painted.copy(1, 1, a.size.width() - 2, a.size.height() - 2), qRgb(255, 255, 255)),
                 QRect(0, 0, a.size.width() - 2, a.size.height() - 2));
    }

    // A click switches the case with its sound and redraws the switched area; two clicks come
    // back to the start.
    void clickSwitchesTheCase_data()
    {
        QTest::addColumn<bool>("word");
        QTest::addColumn<bool>("sound");
        QTest::newRow("word arrow, sound") << true << true;
        QTest::newRow("letter arrow, sound") << false << true;
        QTest::newRow("word arrow, silent") << true << false;
        QTest::newRow("letter arrow, silent") << false << false;
    }
    void clickSwitchesTheCase()
    {
        QFETCH(bool, word);
        QFETCH(bool, sound);
        AreaFixture f;
        openArrows(f.game);
        f.game.ps.soundon = sound ? 1 : 0;
        const Arrow a = arrow(word);
        const QString self = word ? QStringLiteral("WordUpDownArea") : QStringLiteral("LetterUpDownArea");
        // otherCase is read before any click, so the last checks can show that the other arrow's
        // case was never touched.
        QCOMPARE(caseOf(f.game, word), uint8_t(1));
        const uint8_t otherCase = caseOf(f.game, !word);

        QVERIFY((f.game.*a.down)(10, 10));
        QCOMPARE(f.log.entries(), QStringList());  // the press only arms the arrow
        (f.game.*a.up)(10, 10);
        QCOMPARE(caseOf(f.game, word), uint8_t(0));
        // Order counts: the arrow marks itself for repaint, then plays the sound (only when sound
        // is on), then repaints the switched area.
        QStringList expected{"mark " + self};
        if (sound)
            expected << "play LowerSound";
        expected << "repaint " + a.switchedArea;
        QCOMPARE(f.log.entries(), expected);

        f.log.clear();
        QVERIFY((f.game.*a.down)(10, 10));
        (f.game.*a.up)(10, 10);
        QCOMPARE(caseOf(f.game, word), uint8_t(1));
        // On the way back only the play entries are compared; the sound names the new case.
        QCOMPARE(f.log.only({"play"}), sound ? QStringList{"play UpperSound"} : QStringList());
        QCOMPARE(caseOf(f.game, !word), otherCase);  // the other arrow's case is untouched
        // After the release, the slot holds the released picture again.
        QCOMPARE(shownPicture(f.game, word), word ? assets::BigArrow() : assets::LittleArrow());
    }

    // Drags show the pressed picture over the arrow (its far edges included) and the released
    // one away from it; the last drag decides whether the release switches.
    void dragsDecideTheRelease_data()
    {
        QTest::addColumn<bool>("word");
        QTest::addColumn<QList<QPoint>>("drags");
        QTest::addColumn<bool>("switches");
        // Rows are built for both arrows, with the edge points taken from each arrow's own size.
        for (bool word : {true, false}) {
            const QSize s = arrow(word).size;
            const QString name = word ? QStringLiteral("word ") : QStringLiteral("letter ");
            QTest::addRow("%s over", qPrintable(name)) << word << QList<QPoint>{{5, 5}} << true;
            QTest::addRow("%s away", qPrintable(name)) << word << QList<QPoint>{{5, 5}, {-1, 5}} << false;
            QTest::addRow("%s away and back", qPrintable(name))
                << word << QList<QPoint>{{5, 5}, {5, s.height() + 1}, {5, 5}} << true;
            // The far corner (width, height) still counts as over the arrow, so (26, 102) presses
            // the word arrow while a point one past the right edge does not.
            QTest::addRow("%s far corner", qPrintable(name)) << word << QList<QPoint>{{s.width(), s.height()}} << true;
            QTest::addRow("%s past the right edge", qPrintable(name))
                << word << QList<QPoint>{{s.width() + 1, 0}} << false;
        }
    }
    void dragsDecideTheRelease()
    {
        QFETCH(bool, word);
        QFETCH(QList<QPoint>, drags);
        QFETCH(bool, switches);
        AreaFixture f;
        openArrows(f.game);
        const Arrow a = arrow(word);
        QVERIFY((f.game.*a.down)(5, 5));
        for (const QPoint &p : drags) {
            (f.game.*a.drag)(p.x(), p.y());
            // The same inclusive rule as in the rows: 0 ≤ x ≤ width and 0 ≤ y ≤ height shows the
            // pressed picture.
            const bool over = p.x() >= 0 && p.x() <= a.size.width() && p.y() >= 0 && p.y() <= a.size.height();
            const QImage painted = render(a.paint, a.size, f.game);
            QVERIFY(!boundsOf(painted, colourOf(over ? a.pressed : a.released)).isEmpty());
        }
        f.log.clear();
        (f.game.*a.up)(-50, -50);  // where the release happens does not matter
        // Only the last drag decides: "away and back" ends over the arrow and switches, while
        // "away" ends off it and leaves the case at 1.
        QCOMPARE(caseOf(f.game, word), uint8_t(switches ? 0 : 1));
        QCOMPARE(f.log.only({"play"}), switches ? QStringList{"play LowerSound"} : QStringList());
        // A switch repaints the switched area exactly once; otherwise it is not repainted.
        QCOMPARE(f.log.count("repaint " + a.switchedArea), switches ? 1 : 0);
        const QImage painted = render(a.paint, a.size, f.game);
        // Whatever the drags showed, after the release the released picture is painted.
        QVERIFY(!boundsOf(painted, colourOf(a.released)).isEmpty());
    }

    // After a game the arrows still switch, and they never start the next game.
    void continueStateStillSwitches_data() { arrows_data(); }
    void continueStateStillSwitches()
    {
        QFETCH(bool, word);
        AreaFixture f;
        openArrows(f.game);
        // This is the after-game state, in which a click on the category picture starts the next
        // game.
        f.enterContinueState();
        const Arrow a = arrow(word);
        QVERIFY((f.game.*a.down)(5, 5));
        (f.game.*a.drag)(5, 5);
        (f.game.*a.up)(5, 5);
        QCOMPARE(caseOf(f.game, word), uint8_t(0));
        // The continue flag is still set and the category picture is not repainted, so the arrow's
        // click did not start a new game.
        QVERIFY(f.game.ClickToContinueFlag);
        QCOMPARE(f.log.count("repaint CatPictArea"), 0);
    }
};

QTEST_MAIN(TestCaseArrows)
#include "tst_casearrows.moc"
