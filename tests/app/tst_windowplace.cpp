// Where the window starts: the stored place, moved as little as needed for the whole window,
// menu bar and frame included, to lie on a screen; a window larger than its screen is made
// smaller to fit it, never below its smallest size, and one that still does not fit has its
// frame's top-left corner at the screen's; a window stored on a screen that is gone comes back on
// the nearest one that is there.

#include "app/PrefsFile.h"
#include "app/StartUp.h"
#include "support/TestScreens.h"
#include "support/WindowFixture.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

namespace {

// Two screens side by side, as a desktop has them: the primary, and a smaller one to its right
// whose top edges line up.
const QRect kPrimary(0, 0, 1920, 1080);
const QRect kRight(1920, 0, 1280, 1024);
[[maybe_unused]] const bool kScreens = testscreens::useScreens({kPrimary, kRight});

// A window manager's frame: borders of 2 pixels and a title bar of 30 above the content.
const QMargins kFrame(2, 30, 2, 6);
const QSize kSmallest(850, 600);

// The board of the game's first size as the record keeps it: the content's top-left corner (the
// menu bar's) and the board's size. With a menu bar of 24 the whole window is 854 by 660, its
// frame's top-left corner 2 left of and 30 above this place.
QRect at(int left, int top, int width = 850, int height = 600) { return QRect(left, top, width, height); }

} // namespace

class TestWindowPlace : public QObject {
    Q_OBJECT

private slots:
    void theWindowComesOnScreen_data()
    {
        QTest::addColumn<QRect>("board");
        QTest::addColumn<int>("menuBar");
        QTest::addColumn<QList<QRect>>("screens");
        QTest::addColumn<QRect>("expected");
        const QList<QRect> one{kPrimary};
        const QList<QRect> two{kPrimary, kRight};
        QTest::newRow("wholly on the screen: stays") << at(102, 110) << 24 << one << at(102, 110);
        QTest::newRow("at the bottom-right corner: stays") << at(1068, 450) << 24 << one << at(1068, 450);
        QTest::newRow("past the right edge") << at(1852, 330) << 24 << one << at(1068, 330);
        QTest::newRow("past the bottom edge") << at(302, 1070) << 24 << one << at(302, 450);
        QTest::newRow("past both") << at(1852, 1070) << 24 << one << at(1068, 450);
        QTest::newRow("past the left and top edges") << at(-298, -10) << 24 << one << at(2, 30);
        QTest::newRow("a panel at the top: the title bar goes below it")
            << at(102, 30) << 24 << QList<QRect>{QRect(0, 30, 1920, 1050)} << at(102, 60);
        QTest::newRow("a screen at a place of its own")
            << at(-98, 130) << 24 << QList<QRect>{QRect(-1280, -200, 1280, 1024)} << at(-852, 130);

        // The menu bar is part of the window: the same place comes up by its height more.
        const QList<QRect> desk{QRect(0, 0, 1280, 1024)};
        QTest::newRow("bottom-right corner, a menu bar of 24")
            << at(380, 370, 900, 650) << 24 << desk << at(378, 344, 900, 650);
        QTest::newRow("bottom-right corner, a menu bar of 19")
            << at(380, 370, 900, 650) << 19 << desk << at(378, 349, 900, 650);
        QTest::newRow("bottom-right corner, no menu bar in the window")
            << at(380, 370, 900, 650) << 0 << desk << at(378, 368, 900, 650);
        QTest::newRow("just fits with its menu bar: stays") << at(376, 344, 900, 650) << 24 << desk
                                                            << at(376, 344, 900, 650);

        // Larger than its screen: made smaller to fit it, as far as its smallest size allows.
        QTest::newRow("saved on a larger screen") << at(300, 40, 1500, 1040) << 24 << desk << at(2, 30, 1276, 964);
        QTest::newRow("saved on a larger screen, at its bottom-right corner")
            << at(418, 40, 1500, 1040) << 24 << desk << at(2, 30, 1276, 964);
        QTest::newRow("wider than the screen only") << at(100, 50, 1500, 700) << 24 << desk << at(2, 50, 1276, 700);
        QTest::newRow("taller than the screen only") << at(100, 50, 900, 1000) << 24 << desk << at(100, 30, 900, 964);
        QTest::newRow("larger, under a panel at the top")
            << at(100, 100, 1500, 1040) << 24 << QList<QRect>{QRect(0, 30, 1280, 994)} << at(2, 60, 1276, 934);
        QTest::newRow("larger, cut no further than its smallest height")
            << at(10, 40, 1200, 900) << 24 << QList<QRect>{QRect(0, 0, 1000, 640)} << at(2, 30, 996, 600);
        QTest::newRow("large, but it fits the primary: stays")
            << at(10, 40, 1500, 1000) << 24 << two << at(10, 40, 1500, 1000);
        QTest::newRow("larger than the right screen it is mostly on")
            << at(2200, 40, 1500, 1040) << 24 << two << at(1922, 30, 1276, 964);

        // Two screens: the one that shows most of the window takes it.
        QTest::newRow("mostly on the right screen") << at(1852, 330) << 24 << two << at(1922, 330);
        QTest::newRow("mostly on the primary") << at(1402, 330) << 24 << two << at(1068, 330);
        QTest::newRow("past the right screen's bottom-right corner")
            << at(3102, 1030) << 24 << two << at(2348, 394);
        QTest::newRow("just below the right screen") << at(2002, 1060) << 24 << two << at(2002, 394);

        // A screen that is gone: the nearest one that is there.
        QTest::newRow("beyond the right screen") << at(4002, 230) << 24 << two << at(2348, 230);
        QTest::newRow("below both screens") << at(102, 2030) << 24 << two << at(102, 450);
        QTest::newRow("left of the primary") << at(-2998, 530) << 24 << two << at(2, 450);
        // Nearest by the true distance: a screen 301 across and 301 down from the window's frame
        // (426 away) is nearer than one straight 501 below it, listed first.
        const QRect cornerAway(0, 0, 1000, 1000);
        const QRect straightBelow(1300, 2460, 1000, 800);
        QTest::newRow("nearest by distance, not across plus down")
            << at(1302, 1330) << 24 << QList<QRect>{straightBelow, cornerAway} << at(148, 370);
        // Two screens as near as each other, 171 above and 171 below the frame: the one listed
        // first takes it, whichever it is.
        const QRect below(0, 2000, 1000, 1000);
        QTest::newRow("as near as each other: the first listed, above")
            << at(100, 1200) << 24 << QList<QRect>{cornerAway, below} << at(100, 370);
        QTest::newRow("as near as each other: the first listed, below")
            << at(100, 1200) << 24 << QList<QRect>{below, cornerAway} << at(100, 2030);

        // A screen smaller than the window's smallest size: the window takes its smallest size
        // and its frame's top-left corner goes to the screen's, so its title bar and menu bar are
        // there to use; only what cannot fit runs off the right and bottom edges.
        const QList<QRect> small{QRect(0, 0, 800, 600)};
        QTest::newRow("wider and taller, inside") << at(102, 110) << 24 << small << at(2, 30);
        QTest::newRow("wider and taller, covering across") << at(-18, 110) << 24 << small << at(2, 30);
        QTest::newRow("wider and taller, past the left edge") << at(-98, -270) << 24 << small << at(2, 30);
        QTest::newRow("wider and taller, past the right edge") << at(600, 400) << 24 << small << at(2, 30);
        QTest::newRow("wider and taller, far off") << at(5002, 5030) << 24 << small << at(2, 30);
        QTest::newRow("wider and taller, saved larger still")
            << at(100, 100, 1500, 1040) << 24 << small << at(2, 30);
        QTest::newRow("wider and taller, the default place") << at(5, 50) << 24 << small << at(2, 30);
        QTest::newRow("wider and taller, under a panel at the top")
            << at(5, 50) << 24 << QList<QRect>{QRect(0, 28, 800, 572)} << at(2, 58);
        QTest::newRow("a desktop of 1920 by 1080 at 200 %")
            << at(300, 40, 1500, 1000) << 24 << QList<QRect>{QRect(0, 0, 960, 540)} << at(2, 30, 956, 600);
        QTest::newRow("a small screen right of the primary")
            << at(2300, 200, 1000, 700) << 24 << QList<QRect>{kPrimary, QRect(1920, 0, 800, 600)} << at(1922, 30);
        QTest::newRow("taller only") << at(52, 130) << 24 << QList<QRect>{QRect(0, 0, 1024, 576)} << at(52, 30);
        QTest::newRow("wider only") << at(52, 730) << 24 << QList<QRect>{QRect(0, 0, 640, 1024)} << at(2, 394);

        QTest::newRow("no screen at all: stays") << at(4002, 230, 1500, 1040) << 24 << QList<QRect>()
                                                 << at(4002, 230, 1500, 1040);
    }
    void theWindowComesOnScreen()
    {
        QFETCH(QRect, board);
        QFETCH(int, menuBar);
        QFETCH(QList<QRect>, screens);
        QFETCH(QRect, expected);
        QCOMPARE(placeBoardOnScreens(board, WindowChrome{menuBar, kFrame}, kSmallest, screens), expected);
    }

    // The real start, from the record to the window on the screens of kPrimary and kRight.
    void theStartBringsTheWindowOnScreen_data()
    {
        QTest::addColumn<QRect>("stored");   // the content's top-left corner and the board's size, as the record keeps them
        QTest::addColumn<QRect>("screen");   // where the window must then lie wholly
        QTest::addColumn<QString>("across"); // where its frame stands: "stays", or at an edge
        QTest::addColumn<QString>("down");
        QTest::newRow("inside") << at(100, 80) << kPrimary << "stays" << "stays";
        QTest::newRow("past the primary's bottom") << at(300, 1040) << kPrimary << "stays" << "bottom";
        QTest::newRow("the top-left corner") << at(0, 0) << kPrimary << "left" << "top";
        QTest::newRow("mostly past the primary's right edge") << at(1850, 300) << kRight << "left" << "stays";
        QTest::newRow("past the right screen's bottom-right corner")
            << at(3100, 1000) << kRight << "right" << "bottom";
        QTest::newRow("left at the right screen's bottom-right corner, larger")
            << at(1920 + 380, 370, 900, 650) << kRight << "right" << "bottom";
        QTest::newRow("saved on a larger screen, started on the right one")
            << at(1920 + 300, 40, 1500, 1040) << kRight << "left" << "top";
    }
    void theStartBringsTheWindowOnScreen()
    {
        QFETCH(QRect, stored);
        QFETCH(QRect, screen);
        QFETCH(QString, across);
        QFETCH(QString, down);
        QCOMPARE(QGuiApplication::screens().size(), 2);

        WindowFixture f;
        storeFrame(f, stored);
        f.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        f.start();

        QTRY_VERIFY2(screen.contains(f.window->frameGeometry()), qPrintable(describe(f.window->frameGeometry())));
        const QRect frame = f.window->frameGeometry();
        const QPoint margins = f.window->geometry().topLeft() - frame.topLeft();
        QVERIFY2(margins.x() > 0 && margins.y() > 0, "the window is framed");
        QVERIFY2(f.window->geometry().height() > f.window->board()->height(), "the menu bar is in the window");
        if (across == QLatin1String("stays"))
            QCOMPARE(f.window->geometry().left(), stored.x());
        else
            QCOMPARE(across == QLatin1String("left") ? frame.left() : frame.right(),
                     across == QLatin1String("left") ? screen.left() : screen.right());
        if (down == QLatin1String("stays"))
            QCOMPARE(f.window->geometry().top(), stored.y());
        else
            QCOMPARE(down == QLatin1String("top") ? frame.top() : frame.bottom(),
                     down == QLatin1String("top") ? screen.top() : screen.bottom());
        // A window larger than the screen is made just as large as the screen.
        const QSize fits = stored.size().boundedTo(f.window->board()->size() + screen.size() - frame.size());
        QCOMPARE(f.window->boardFrame().size(), fits);
        if (fits != stored.size())
            QCOMPARE(frame, screen);

        // The record keeps the content's place: closed where it started, the window starts there
        // again.
        const QRect placed = f.window->geometry();
        f.window->close();
        QCOMPARE(QRect(f.window->ps.windowleft, f.window->ps.windowtop, f.window->ps.windowwidth,
                       f.window->ps.windowheight),
                 f.window->boardFrame());
        QCOMPARE(f.window->boardFrame().topLeft(), placed.topLeft());
        WindowFixture next;
        next.platform.preferences = f.platform.preferences;
        next.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(next.window.get()));
        next.start();
        QTRY_COMPARE(next.window->geometry(), placed);
    }

    // A window stored on a screen that is no longer there (beyond, or below, both screens)
    // starts at the default place on the primary screen.
    void aWindowOnAScreenThatIsGoneStartsOnThePrimary_data()
    {
        QTest::addColumn<QRect>("stored");
        QTest::newRow("beyond the right screen") << at(3300, 200);
        QTest::newRow("below both") << at(400, 1500);
    }
    void aWindowOnAScreenThatIsGoneStartsOnThePrimary()
    {
        QFETCH(QRect, stored);
        WindowFixture f;
        storeFrame(f, stored);
        f.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        f.start();
        QTRY_COMPARE(f.window->boardFrame().topLeft(), QPoint(Window1::kDefaultLeft, Window1::kDefaultTop));
        QVERIFY(kPrimary.contains(f.window->frameGeometry()));
    }

    // The window manager may carry out the place and size the start asked for before the fit
    // after the fit's own (they were on their way when it framed the window), reporting the old
    // place and the old size one at a time: the window is taken back to the fitted place. A move
    // of the player's, elsewhere and at once, stays, also when the fit only moved the window (the
    // size asked for before it is then the size the window has).
    void aPlaceAskedBeforeTheFitThatComesLateIsTakenBack_data()
    {
        QTest::addColumn<QRect>("stored");
        QTest::addColumn<QString>("late");  // what the window manager reports late: "place", "size", "both"
        const QRect larger = at(1920 + 300, 40, 1500, 1040);  // saved on a larger screen: moved and made smaller
        const QRect pastTheEdge = at(1852, 330);               // mostly on the right screen: only moved
        QTest::newRow("moved and made smaller: the old place") << larger << "place";
        QTest::newRow("moved and made smaller: the old size") << larger << "size";
        QTest::newRow("moved and made smaller: both") << larger << "both";
        QTest::newRow("only moved: the old place") << pastTheEdge << "place";
    }
    void aPlaceAskedBeforeTheFitThatComesLateIsTakenBack()
    {
        QFETCH(QRect, stored);
        QFETCH(QString, late);
        WindowFixture f;
        storeFrame(f, stored);
        f.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        f.start();
        QTRY_VERIFY2(kRight.contains(f.window->frameGeometry()), qPrintable(describe(f.window->frameGeometry())));
        const QRect fitted = f.window->geometry();
        const int menuBar = fitted.height() - f.window->board()->height();
        const QRect asked(stored.topLeft(), stored.size() + QSize(0, menuBar));
        QVERIFY(asked.topLeft() != fitted.topLeft());
        QCOMPARE(asked.size() == fitted.size(), stored.size() == kSmallest);

        f.window->setGeometry(late == QLatin1String("place")  ? QRect(asked.topLeft(), fitted.size())
                              : late == QLatin1String("size") ? QRect(fitted.topLeft(), asked.size())
                                                              : asked);
        QTRY_COMPARE(f.window->geometry(), fitted);

        // The player moves the window at once, well within the time the old place is watched for.
        const QRect moved = fitted.translated(-300, 100);
        f.window->setGeometry(moved);
        QTRY_COMPARE(f.window->geometry(), moved);
        QTest::qWait(100);  // time for a wrong retake to show
        QCOMPARE(f.window->geometry(), moved);
    }

private:
    static void storeFrame(WindowFixture &f, const QRect &stored)
    {
        WindowFixture earlier;
        earlier.platform.preferences = f.platform.preferences;
        earlier.start();
        earlier.window->ps.windowleft = stored.x();
        earlier.window->ps.windowtop = stored.y();
        earlier.window->ps.windowwidth = stored.width();
        earlier.window->ps.windowheight = stored.height();
        QVERIFY(savetheprefs(*earlier.window, earlier.platform.ports()));
    }
    static QString describe(const QRect &r)
    {
        return QStringLiteral("frame %1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    }
};

QTEST_MAIN(TestWindowPlace)
#include "tst_windowplace.moc"
