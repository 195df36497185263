// The gallows scene: the start picture, the stages for every number of guesses left and every
// maximum, the sun's path, the scaled positions, and the continue click.

#include "BoardFixture.h"

#include <QSet>
#include <QTest>

namespace {

// The render size for most cases here; pixels (417,282) and (417,0) are its far corners, and every
// point in kScenery, kStand, kHang1 and kHang5 is a place at this size.
const QSize kArea(418, 283);

// The stages drawn for a number of guesses left (below the maximum).
QList<int> stagesFor(int left)
{
    // With no guesses left, stages 4 and 2 are left out. scene() then expects kHangStand2 in place
    // of kHangStand and kHang5 in place of kHang1.
    if (left == 0)
        return {11, 10, 9, 8, 7, 6, 5, 3, 1, 0};
    QList<int> stages;
    // For 1 to 11 left, every stage from 11 down to the count is listed; for example, 3 left gives
    // 11, 10, 9, 8, 7, 6, 5, 4, 3. Any other count gives an empty list.
    if (left >= 1 && left <= 11)
        for (int n = 11; n >= left; --n)
            stages << n;
    return stages;
}

// The pictures of stages 10 to 3 at the design size of the area: stage, place, colour.
struct Placed {
    int stage;
    QPoint at;
    QRgb colour;
};
// The scenery points are the design points scaled by the area size. The cactus at design (275,265)
// lands on (332,244), as the mapping rows confirm.
const Placed kScenery[] = {
    {10, {332, 244}, synthetic::kCactus},   {9, {24, 220}, synthetic::kCarriage},
    {8, {72, 256}, synthetic::kPeople},     {7, {302, 236}, synthetic::kPeople},
    {6, {360, 224}, synthetic::kPeople},    {5, {94, 238}, synthetic::kCactus},
    {3, {386, 243}, synthetic::kPeople},
};
// The gallows points are their design points moved by (25,-24), keeping their distance from the
// bottom edge (307-283 is 24). For example, kHang1 comes from design (190,171), and
// designSizePlaces checks those design points.
const QPoint kStand(146, 122);
const QPoint kHang1(215, 147);
const QPoint kHang5(203, 147);

// Samples the pixel one step right and down from a picture's top-left corner, so a neighbouring
// outline or picture edge does not decide the colour.
QRgb inside(const QImage &image, QPoint corner) { return image.pixel(corner + QPoint(1, 1)); }

} // namespace

class TestGallows : public QObject {
    Q_OBJECT

private slots:
    void scene_data()
    {
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("left");
        // Each maximum contributes maximum+1 rows, from no misses down to none left: 5+7+9+11+13
        // gives 45 rows.
        for (int maximum : {4, 6, 8, 10, 12})
            for (int left = maximum; left >= 0; --left)
                QTest::addRow("max %d, %d left", maximum, left) << maximum << left;
    }
    void scene()
    {
        QFETCH(int, maximum);
        QFETCH(int, left);
        BoardFixture f;
        f.game.ps.maxguesses = maximum;
        f.game.guesstogo = left;
        const QImage image = f.render(board::paintHangArea, kArea);

        // The three black corners show the outline is drawn in every state.
        QCOMPARE(image.pixel(0, 0), qRgb(0, 0, 0));
        QCOMPARE(image.pixel(417, 282), qRgb(0, 0, 0));
        QCOMPARE(image.pixel(417, 0), qRgb(0, 0, 0));
        // Stage-specific points such as kStand and the first scenery place must also show the
        // start picture, so no stage is drawn over it.
        if (left == maximum) {
            // No miss yet: the start picture stretched inside the outline, and nothing else.
            for (const QPoint &p : {QPoint(1, 1), QPoint(416, 281), QPoint(200, 150), kStand + QPoint(1, 1),
                                    kScenery[0].at + QPoint(1, 1)})
                QCOMPARE(image.pixel(p), synthetic::kEvilGuy);
            return;
        }

        const QList<int> stages = stagesFor(left);
        // Once a miss is made, the background picture fills the inside up to the outline.
        QCOMPARE(image.pixel(1, 1), synthetic::kBackground);
        QCOMPARE(image.pixel(416, 281), synthetic::kBackground);
        for (const Placed &p : kScenery)
            QCOMPARE(inside(image, p.at), stages.contains(p.stage) ? p.colour : synthetic::kBackground);
        // Stage 0 replaces the plain stand with the second stand. The plain stand shows only while
        // stage 4 is among the stages.
        const QRgb stand = stages.contains(0)   ? synthetic::kHangStand2
                           : stages.contains(4) ? synthetic::kHangStand
                                                : synthetic::kBackground;
        QCOMPARE(inside(image, kStand), stand);
        // The first hanging picture appears from stage 2 onward but gives way to kHang5 once stage
        // 0 is drawn.
        QCOMPARE(inside(image, kHang1), stages.contains(2) && !stages.contains(0) ? synthetic::kHang1
                                                                                   : synthetic::kBackground);
        QCOMPARE(inside(image, kHang5), stages.contains(0) ? synthetic::kHang5 : synthetic::kBackground);
        // The sun is expected in every state after the first miss, at whatever place sunPosition
        // gives.
        QCOMPARE(inside(image, board::sunPosition(kArea, f.game)), synthetic::kSun);
    }

    void sunPath_data()
    {
        QTest::addColumn<int>("maximum");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QList<QPoint>>("path");  // from maximum - 1 guesses left down to 0
        // The x values are 36 plus equal fifths of the 179-point span, truncated. For example, 36
        // + 35.8 = 71.8 gives 71, and 107.6 gives 107.
        QTest::newRow("max 6") << 6 << kArea
                               << QList<QPoint>{{36, 129}, {71, 112}, {107, 94}, {143, 76}, {179, 58}, {215, 40}};
        // With three steps each x step is 59.67: 95.67 truncates to 95 and 155.33 to 155.
        QTest::newRow("max 4") << 4 << kArea << QList<QPoint>{{36, 129}, {95, 100}, {155, 70}, {215, 40}};
        QTest::newRow("design size, max 4") << 4 << QSize(346, 307)
                                            << QList<QPoint>{{30, 140}, {83, 107}, {136, 74}, {190, 40}};
    }
    void sunPath()
    {
        QFETCH(int, maximum);
        QFETCH(QSize, size);
        QFETCH(QList<QPoint>, path);
        BoardFixture f;
        f.game.ps.maxguesses = maximum;
        QList<QPoint> got;
        for (int left = maximum - 1; left >= 0; --left) {
            f.game.guesstogo = left;
            got << board::sunPosition(size, f.game);
        }
        QCOMPARE(got, path);
    }

    // Where the double-precision steps fall just short, the sun ends one point below 40.
    void sunEndsOneShortAtHeight303()
    {
        BoardFixture f;
        f.game.ps.maxguesses = 12;
        f.game.guesstogo = 0;
        // The same maximum and count at height 303 ends at y 41 where kArea ends at 40, so the
        // last step does not land exactly.
        QCOMPARE(board::sunPosition(QSize(418, 303), f.game).y(), 41);
        QCOMPARE(board::sunPosition(kArea, f.game), QPoint(215, 40));
    }

    // One guess left differs from two only where the sun stands.
    void oneLeftDiffersFromTwoOnlyBySun()
    {
        for (int maximum : {4, 6, 8, 10, 12}) {
            BoardFixture f;
            f.game.ps.maxguesses = maximum;
            f.game.guesstogo = 2;
            // Each sun is treated as an 8 by 8 square from its position. Only pixels outside both
            // squares must match between the two renders.
            const QRect sun2(board::sunPosition(kArea, f.game), QSize(8, 8));
            const QImage two = f.render(board::paintHangArea, kArea);
            f.game.guesstogo = 1;
            const QRect sun1(board::sunPosition(kArea, f.game), QSize(8, 8));
            const QImage one = f.render(board::paintHangArea, kArea);
            // Without this the comparison would pass even if the sun never moved between two and
            // one guesses left.
            QVERIFY(sun1 != sun2);
            for (int y = 0; y < kArea.height(); ++y)
                for (int x = 0; x < kArea.width(); ++x)
                    if (!sun1.contains(x, y) && !sun2.contains(x, y) && one.pixel(x, y) != two.pixel(x, y))
                        QFAIL(qPrintable(QStringLiteral("max %1: pixel %2,%3 differs").arg(maximum).arg(x).arg(y)));
        }
    }

    void mapping_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPoint>("design");
        QTest::addColumn<QPoint>("mapped");
        QTest::newRow("design size keeps points") << QSize(346, 307) << QPoint(275, 265) << QPoint(275, 265);
        QTest::newRow("gallows x") << kArea << QPoint(121, 0) << QPoint(146, 0);
        QTest::newRow("cactus") << kArea << QPoint(275, 265) << QPoint(332, 244);
        QTest::newRow("people") << kArea << QPoint(320, 264) << QPoint(386, 243);
        // Doubling both sides of the design size doubles the point: (30,140) maps to (60,280).
        QTest::newRow("twice as large") << QSize(692, 614) << QPoint(30, 140) << QPoint(60, 280);
    }
    void mapping()
    {
        QFETCH(QSize, size);
        QFETCH(QPoint, design);
        QFETCH(QPoint, mapped);
        // getnewhangxy rewrites x and y in place through the two qint64 variables.
        qint64 x = design.x();
        qint64 y = design.y();
        board::getnewhangxy(size.width(), size.height(), x, y);
        QCOMPARE(QPoint(int(x), int(y)), mapped);
    }

    // At the scene's design size the places are the design points; the gallows keep their
    // distance from the bottom edge.
    void designSizePlaces()
    {
        BoardFixture f;
        f.game.ps.maxguesses = 12;
        f.game.guesstogo = 2;
        const QSize size(346, 307);
        const QImage image = f.render(board::paintHangArea, size);
        QCOMPARE(inside(image, QPoint(275, 265)), synthetic::kCactus);
        QCOMPARE(inside(image, QPoint(121, 146)), synthetic::kHangStand);
        QCOMPARE(inside(image, QPoint(190, 171)), synthetic::kHang1);
    }

    void stagesOutsideTheListDrawNothing()
    {
        BoardFixture f;
        // Stage numbers below 0 or above 11 must leave every pixel untouched.
        for (qint64 n : {qint64(-1), qint64(12), qint64(100)}) {
            QImage image(kArea, QImage::Format_RGB32);
            // The kUnpainted fill lets any stray drawing show up as a changed pixel.
            image.fill(synthetic::kUnpainted);
            QPainter painter(&image);
            board::stage(painter, kArea, f.game, n);
            painter.end();
            QCOMPARE(image.pixel(0, 0), synthetic::kUnpainted);
            QCOMPARE(image.pixel(200, 150), synthetic::kUnpainted);
        }
    }

    // Absent pictures draw nothing, and the scene still covers its whole area.
    void absentPictures()
    {
        BoardFixture f;
        // Points the resource folder at a path that does not exist. setFolders must be called
        // again for the change to reach picture loading.
        f.platform.resources = QDir::temp().filePath(QStringLiteral("no-such-resources"));
        assets::setFolders(&f.platform);
        for (qint64 left : {qint64(6), qint64(3), qint64(0)}) {
            f.game.guesstogo = left;
            const QImage image = f.render(board::paintHangArea, kArea);
            QCOMPARE(image.pixel(0, 0), qRgb(0, 0, 0));
            // Without pictures the area is still outlined in black and filled white, including
            // where the stand would be.
            QCOMPARE(image.pixel(200, 150), qRgb(255, 255, 255));
            QCOMPARE(inside(image, kStand), qRgb(255, 255, 255));
        }
    }

    void press_data()
    {
        QTest::addColumn<bool>("continueState");
        QTest::newRow("during a game") << false;
        QTest::newRow("after a game") << true;
    }
    void press()
    {
        QFETCH(bool, continueState);
        BoardFixture f;
        f.game.ClickToContinueFlag = continueState;
        f.game.guesstogo = 0;
        // The click reports true only in the continue state; during a game it is ignored.
        QCOMPARE(f.game.HangArea_MouseDown(100, 100), continueState);
        // Only the continue click starts a game, raising the serial from 0 to 1.
        QCOMPARE(f.game.gameSerial(), quint64(continueState ? 1 : 0));
        if (!continueState)
            QCOMPARE(f.log.entries(), QStringList());
        else
            QCOMPARE(inside(f.render(board::paintHangArea, kArea), QPoint(200, 150)), synthetic::kEvilGuy);
    }
};

QTEST_MAIN(TestGallows)
#include "tst_gallows.moc"
