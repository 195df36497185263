// The face: the picture for each face state, and the click that steps the window colour.

#include "board/OtherAreasSupport.h"

using namespace testsupport;

class TestFace : public QObject {
    Q_OBJECT

private slots:
    void faceForState_data()
    {
        QTest::addColumn<qint64>("facestate");
        QTest::addColumn<QString>("picture");
        QTest::newRow("fresh window") << qint64(0) << "NeutralFacePict.png";
        QTest::newRow("won") << qint64(1) << "HappyFacePict.png";
        QTest::newRow("lost") << qint64(-1) << "SadFacePict.png";
        QTest::newRow("other value") << qint64(2) << "NeutralFacePict.png";
    }
    void faceForState()
    {
        QFETCH(qint64, facestate);
        QFETCH(QString, picture);
        AreaFixture f;
        f.game.facestate = facestate;
        const QImage painted = render(board::paintFaceArea, QSize(68, 68), f.game);
        verifyBoxAndOutline(painted, qRgb(255, 255, 255));
        QCOMPARE(boundsOf(painted, colourOf(qPrintable(picture))), QRect(4, 4, 60, 60));
        for (const char *other : {"HappyFacePict.png", "SadFacePict.png", "NeutralFacePict.png"})
            if (picture != QLatin1String(other))
                QVERIFY(boundsOf(painted, colourOf(other)).isEmpty());
    }

    // Centred by truncating the half of the spare room; a face larger than the area is cut by
    // the area's edges (over the outline).
    void oddAndLargeFacesAreCentred_data()
    {
        QTest::addColumn<QSize>("face");
        QTest::addColumn<QRect>("shown");
        QTest::newRow("odd") << QSize(51, 41) << QRect(8, 13, 51, 41);
        QTest::newRow("larger") << QSize(100, 71) << QRect(0, 0, 68, 68);
    }
    void oddAndLargeFacesAreCentred()
    {
        QFETCH(QSize, face);
        QFETCH(QRect, shown);
        AreaFixture f;
        f.resources.replace("NeutralFacePict.png", face);
        const QImage painted = render(board::paintFaceArea, QSize(68, 68), f.game);
        QCOMPARE(boundsOf(painted, colourOf("NeutralFacePict.png")), shown);
    }

    void missingFaceLeavesTheAreaEmpty()
    {
        GameFixture f;  // no Resources at all
        f.game.whitecolor = Qt::white;
        const QImage painted = render(board::paintFaceArea, QSize(68, 68), f.game);
        verifyBoxAndOutline(painted, qRgb(255, 255, 255));
        QCOMPARE(boundsOf(painted, qRgb(255, 255, 255)), QRect(1, 1, 66, 66));
    }

    // Each click steps the window colour, 9 wrapping to 0, sets it at once and plays its click;
    // ten clicks come back to the start. Nothing is repainted: the areas keep their colours.
    void clickStepsTheWindowColour_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<bool>("sound");
        QTest::newRow("default 6") << 6 << true;
        QTest::newRow("9 wraps to 0") << 9 << true;
        QTest::newRow("silent") << 0 << false;
    }
    void clickStepsTheWindowColour()
    {
        QFETCH(int, start);
        QFETCH(bool, sound);
        AreaFixture f;
        f.game.ps.soundon = sound ? 1 : 0;
        f.game.ps.windowcolorindex = start;
        QStringList expected;
        for (int n = 1; n <= 10; ++n) {
            QVERIFY(!f.game.FaceArea_MouseDown(30, 30));
            const int index = (start + n) % 10;
            QCOMPARE(f.game.ps.windowcolorindex, index);
            expected << "background " + f.game.thebackcolors[std::size_t(index)].name().toUpper();
            if (sound)
                expected << "play BackgroundClick";
        }
        QCOMPARE(f.log.entries(), expected);
        QCOMPARE(f.game.ps.windowcolorindex, start);
    }

    void continueClickStartsTheNextGame()
    {
        AreaFixture f;
        f.game.ps.windowcolorindex = 4;
        f.game.facestate = -1;
        f.enterContinueState();
        QVERIFY(f.game.FaceArea_MouseDown(30, 30));
        QVERIFY(f.nextGameStarted());
        QCOMPARE(f.game.ps.windowcolorindex, 4);
        QVERIFY(f.log.only({"background", "play"}).isEmpty());
    }
};

QTEST_MAIN(TestFace)
#include "tst_face.moc"
