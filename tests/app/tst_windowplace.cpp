// Where the window starts: the stored place, moved as little as needed for the whole window,
// title bar included, to lie on a screen; a window larger than its screen keeps its title bar on
// it; a window stored on a screen that is gone comes back on one that is there.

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

// The frame of a window of the game's first size (its content 850 by 600 and a menu bar, with
// borders and a title bar) at a place.
QRect frameAt(int left, int top) { return QRect(left, top, 854, 660); }

} // namespace

class TestWindowPlace : public QObject {
    Q_OBJECT

private slots:
    void theFrameComesOnScreen_data()
    {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QList<QRect>>("screens");
        QTest::addColumn<QPoint>("expected");
        const QList<QRect> one{kPrimary};
        const QList<QRect> two{kPrimary, kRight};
        QTest::newRow("wholly on the screen: stays") << frameAt(100, 80) << one << QPoint(100, 80);
        QTest::newRow("at the bottom-right corner: stays") << frameAt(1066, 420) << one << QPoint(1066, 420);
        QTest::newRow("past the right edge") << frameAt(1850, 300) << one << QPoint(1066, 300);
        QTest::newRow("past the bottom edge") << frameAt(300, 1040) << one << QPoint(300, 420);
        QTest::newRow("past both") << frameAt(1850, 1040) << one << QPoint(1066, 420);
        QTest::newRow("past the left and top edges") << frameAt(-300, -40) << one << QPoint(0, 0);
        QTest::newRow("a panel at the top: the title bar goes below it")
            << frameAt(100, 0) << QList<QRect>{QRect(0, 30, 1920, 1050)} << QPoint(100, 30);
        QTest::newRow("a screen at a place of its own")
            << frameAt(-100, 100) << QList<QRect>{QRect(-1280, -200, 1280, 1024)} << QPoint(-854, 100);

        // Two screens: the one that shows most of the window takes it.
        QTest::newRow("mostly on the right screen") << frameAt(1850, 300) << two << QPoint(1920, 300);
        QTest::newRow("mostly on the primary") << frameAt(1400, 300) << two << QPoint(1066, 300);
        QTest::newRow("past the right screen's bottom-right corner")
            << frameAt(3100, 1000) << two << QPoint(2346, 364);
        QTest::newRow("just below the right screen") << frameAt(2000, 1030) << two << QPoint(2000, 364);

        // A screen that is gone: the nearest one that is there.
        QTest::newRow("beyond the right screen") << frameAt(4000, 200) << two << QPoint(2346, 200);
        QTest::newRow("below both screens") << frameAt(100, 2000) << two << QPoint(100, 420);
        QTest::newRow("left of the primary") << frameAt(-3000, 500) << two << QPoint(0, 420);

        // Larger than the screen: it covers the screen with its title bar at the top.
        const QList<QRect> small{QRect(0, 0, 800, 600)};
        QTest::newRow("wider and taller, inside") << frameAt(100, 80) << small << QPoint(0, 0);
        QTest::newRow("wider and taller, covering across") << frameAt(-20, 80) << small << QPoint(-20, 0);
        QTest::newRow("wider and taller, past the left edge") << frameAt(-100, -300) << small << QPoint(-54, 0);
        QTest::newRow("wider and taller, far off") << frameAt(5000, 5000) << small << QPoint(0, 0);
        QTest::newRow("taller only") << frameAt(50, 100) << QList<QRect>{QRect(0, 0, 1024, 576)} << QPoint(50, 0);
        QTest::newRow("wider only") << frameAt(50, 700) << QList<QRect>{QRect(0, 0, 640, 1024)} << QPoint(0, 364);

        QTest::newRow("no screen at all: stays") << frameAt(4000, 200) << QList<QRect>() << QPoint(4000, 200);
    }
    void theFrameComesOnScreen()
    {
        QFETCH(QRect, frame);
        QFETCH(QList<QRect>, screens);
        QFETCH(QPoint, expected);
        QCOMPARE(placeFrameOnScreens(frame, screens), expected);
    }

    // The real start, from the record to the window on the screens of kPrimary and kRight.
    void theStartBringsTheWindowOnScreen_data()
    {
        QTest::addColumn<QPoint>("stored");  // the content's top-left corner, as the record keeps it
        QTest::addColumn<QRect>("screen");   // where the window must then lie wholly
        QTest::addColumn<QString>("across"); // where its frame stands: "stays", or at an edge
        QTest::addColumn<QString>("down");
        QTest::newRow("inside") << QPoint(100, 80) << kPrimary << "stays" << "stays";
        QTest::newRow("past the primary's bottom") << QPoint(300, 1040) << kPrimary << "stays" << "bottom";
        QTest::newRow("the top-left corner") << QPoint(0, 0) << kPrimary << "left" << "top";
        QTest::newRow("mostly past the primary's right edge") << QPoint(1850, 300) << kRight << "left" << "stays";
        QTest::newRow("past the right screen's bottom-right corner")
            << QPoint(3100, 1000) << kRight << "right" << "bottom";
    }
    void theStartBringsTheWindowOnScreen()
    {
        QFETCH(QPoint, stored);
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
        QCOMPARE(f.window->boardFrame().size(), QSize(850, 600));

        // The record keeps the content's place: closed where it started, the window starts there
        // again.
        const QRect placed = f.window->geometry();
        f.window->close();
        QCOMPARE(QPoint(f.window->ps.windowleft, f.window->ps.windowtop), placed.topLeft());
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
        QTest::addColumn<QPoint>("stored");
        QTest::newRow("beyond the right screen") << QPoint(3300, 200);
        QTest::newRow("below both") << QPoint(400, 1500);
    }
    void aWindowOnAScreenThatIsGoneStartsOnThePrimary()
    {
        QFETCH(QPoint, stored);
        WindowFixture f;
        storeFrame(f, stored);
        f.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        f.start();
        QTRY_COMPARE(f.window->boardFrame().topLeft(), QPoint(Window1::kDefaultLeft, Window1::kDefaultTop));
        QVERIFY(kPrimary.contains(f.window->frameGeometry()));
    }

private:
    static void storeFrame(WindowFixture &f, QPoint stored)
    {
        WindowFixture earlier;
        earlier.platform.preferences = f.platform.preferences;
        earlier.start();
        earlier.window->ps.windowleft = stored.x();
        earlier.window->ps.windowtop = stored.y();
        QVERIFY(savetheprefs(*earlier.window, earlier.platform.ports()));
    }
    static QString describe(const QRect &r)
    {
        return QStringLiteral("frame %1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    }
};

QTEST_MAIN(TestWindowPlace)
#include "tst_windowplace.moc"
