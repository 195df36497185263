// The timer button: the picture for the timer's state, pressed while a held press is over it,
// and the click that stops the guess timer and opens the Preferences dialog.

#include "board/OtherAreasSupport.h"

using namespace testsupport;

namespace {
const QSize kSize(68, 26);

// The picture the button shows, by its colour.
QString shownPicture(Game &game)
{
    const QImage painted = render(board::paintTimerArea, kSize, game);
    QString shown;
    for (const char *file : {"TimerRed.png", "TimerRedPressed.png", "TimerGreen.png", "TimerGreenPressed.png",
                             "TimerYellow.png", "TimerYellowPressed.png"}) {
        const QRect bounds = boundsOf(painted, colourOf(file));
        if (bounds.isEmpty())
            continue;
        if (!shown.isEmpty() || bounds != QRect(4, 4, 60, 18))
            return QStringLiteral("?");
        shown = QString::fromLatin1(file).chopped(4);
    }
    return shown;
}
} // namespace

class TestTimerButton : public QObject {
    Q_OBJECT

private slots:
    void pictureShowsTheTimersState_data()
    {
        QTest::addColumn<int>("timerchoice");
        QTest::addColumn<bool>("running");
        QTest::addColumn<QString>("plain");
        QTest::newRow("no limit") << 0 << false << "TimerRed";
        QTest::newRow("no limit, timer on") << 0 << true << "TimerRed";
        QTest::newRow("5 s, running") << 1 << true << "TimerGreen";
        QTest::newRow("10 s, standing") << 2 << false << "TimerYellow";
        QTest::newRow("20 s, running") << 3 << true << "TimerGreen";
    }
    void pictureShowsTheTimersState()
    {
        QFETCH(int, timerchoice);
        QFETCH(bool, running);
        QFETCH(QString, plain);
        AreaFixture f;
        f.game.ps.timerchoice = timerchoice;
        f.window.setGuessTimerEnabled(running);
        verifyBoxAndOutline(render(board::paintTimerArea, kSize, f.game), qRgb(255, 255, 255));
        QCOMPARE(shownPicture(f.game), plain);

        // Pressed from the press on while the pointer stays over the button (edges included).
        QVERIFY(f.game.TimerArea_MouseDown(10, 10));
        QCOMPARE(shownPicture(f.game), plain + "Pressed");
        f.game.TimerArea_MouseDrag(68, 26);
        QCOMPARE(shownPicture(f.game), plain + "Pressed");
        f.game.TimerArea_MouseDrag(69, 10);
        QCOMPARE(shownPicture(f.game), plain);
        f.game.TimerArea_MouseDrag(0, 0);
        QCOMPARE(shownPicture(f.game), plain + "Pressed");
        f.game.TimerArea_MouseDrag(10, -1);
        QCOMPARE(shownPicture(f.game), plain);
        f.game.TimerArea_MouseUp(10, -1);
        QCOMPARE(shownPicture(f.game), plain);
    }

    // A release that the press (or its last drag) left over the button stops the guess timer
    // and opens the Preferences dialog, the button showing the timer standing; a release after
    // the pointer left does nothing.
    void releaseStopsTheTimer_data()
    {
        QTest::addColumn<QList<QPoint>>("drags");
        QTest::addColumn<bool>("stops");
        QTest::newRow("click") << QList<QPoint>{} << true;
        QTest::newRow("held over it") << QList<QPoint>{{30, 10}} << true;
        QTest::newRow("left it") << QList<QPoint>{{30, 10}, {30, 27}} << false;
        QTest::newRow("left and came back") << QList<QPoint>{{30, 27}, {68, 26}} << true;
    }
    void releaseStopsTheTimer()
    {
        QFETCH(QList<QPoint>, drags);
        QFETCH(bool, stops);
        AreaFixture f;
        f.game.ps.timerchoice = 2;
        f.window.setGuessTimerEnabled(true);
        QVERIFY(f.game.TimerArea_MouseDown(30, 10));
        for (const QPoint &p : drags)
            f.game.TimerArea_MouseDrag(p.x(), p.y());
        f.log.clear();
        // While the dialog is open the button shows the timer standing, no longer pressed.
        QString shownWithTheDialog;
        f.window.onDialog = [&](GameDialog) { shownWithTheDialog = shownPicture(f.game); };
        f.game.TimerArea_MouseUp(500, 500);  // the release position does not matter
        QStringList expected{"mark TimerArea"};
        if (stops)
            expected << "timer off" << "repaint TimerArea" << "dialog Preferences";
        QCOMPARE(f.log.entries(), expected);
        QCOMPARE(shownWithTheDialog, stops ? QStringLiteral("TimerYellow") : QString());
        QCOMPARE(f.window.guessTimerEnabled(), !stops);
        QCOMPARE(shownPicture(f.game), stops ? QStringLiteral("TimerYellow") : QStringLiteral("TimerGreen"));
        QVERIFY(!f.game.TimerLogoFlag);
    }

    // After a game the button still stops the timer and opens the dialog, and never starts the
    // next game.
    void continueStateDoesNotStartAGame()
    {
        AreaFixture f;
        f.game.ps.timerchoice = 1;
        f.enterContinueState();
        QVERIFY(f.game.TimerArea_MouseDown(5, 5));
        f.game.TimerArea_MouseUp(5, 5);
        QVERIFY(f.game.ClickToContinueFlag);
        QCOMPARE(f.log.entries(), (QStringList{"mark TimerArea", "mark TimerArea", "timer off", "repaint TimerArea",
                                               "dialog Preferences"}));
    }

    void missingPicturesLeaveTheButtonEmpty()
    {
        GameFixture f;
        const QImage painted = render(board::paintTimerArea, kSize, f.game);
        verifyBoxAndOutline(painted, qRgb(255, 255, 255));
        QCOMPARE(boundsOf(painted, qRgb(255, 255, 255)), QRect(1, 1, 66, 24));
    }
};

QTEST_MAIN(TestTimerButton)
#include "tst_timerbutton.moc"
