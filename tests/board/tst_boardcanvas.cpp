// The board canvas on a real (offscreen) widget: the press/drag/release contract, the clean end
// of a press whose release cannot arrive, repaints from inside a paint, and the letter strip
// painted and clicked through the widget.

#include "BoardFixture.h"
#include "board/BoardCanvas.h"

#include <QDialog>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

namespace {

// The window behind the canvas: records the presses the canvas leaves to it.
class Host : public QWidget {
public:
    QStringList *log = nullptr;

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        log->append(QStringLiteral("window press"));
        event->accept();
    }
    void mouseReleaseEvent(QMouseEvent *event) override { event->accept(); }
};

QString at(const char *what, qint64 x, qint64 y) { return QStringLiteral("%1 %2,%3").arg(QLatin1String(what)).arg(x).arg(y); }

struct CanvasFixture {
    QStringList log;
    Host host;
    BoardCanvas *canvas = new BoardCanvas(QStringLiteral("Area"), &host);
    bool take = true;
    std::function<void()> duringPress;

    CanvasFixture()
    {
        host.log = &log;
        host.resize(400, 200);
        canvas->setGeometry(10, 10, 200, 100);
        canvas->setPaintFunction([](QPainter &p, QSize s) { p.fillRect(QRect(QPoint(), s), Qt::white); });
        canvas->setMouseDown([this](qint64 x, qint64 y) {
            log << at("down", x, y);
            if (duringPress)
                duringPress();
            return take;
        });
        canvas->setMouseDrag([this](qint64 x, qint64 y) { log << at("drag", x, y); });
        canvas->setMouseUp([this](qint64 x, qint64 y) { log << at("up", x, y); });
        host.show();
    }
    bool exposed() { return QTest::qWaitForWindowExposed(&host); }
    // The log with repeated drags at one point merged.
    QStringList merged() const
    {
        QStringList out;
        for (const QString &e : log)
            if (out.isEmpty() || out.last() != e || !e.startsWith(QLatin1String("drag")))
                out << e;
        return out;
    }
};

} // namespace

class TestBoardCanvas : public QObject {
    Q_OBJECT

private slots:
    // Qt warns of a refused repaint ("Recursive repaint detected") or a painter that cannot
    // paint; either means an area painted at the wrong moment. Warnings of the audio system,
    // which has no device here, are not the canvas's business.
    void init()
    {
        QTest::failOnWarning(QRegularExpression(QStringLiteral("repaint|QPainter|paint device"),
                                                QRegularExpression::CaseInsensitiveOption));
    }

    void takenPressGetsDragsWhileHeldStill()
    {
        CanvasFixture f;
        QVERIFY(f.exposed());
        QTest::mousePress(f.canvas, Qt::LeftButton, {}, QPoint(20, 30));
        QVERIFY(f.canvas->isHeld());
        QTest::qWait(6 * BoardCanvas::kDragIntervalMs);
        const qsizetype stillDrags = f.log.count(QStringLiteral("drag 20,30"));
        QVERIFY2(stillDrags >= 3, qPrintable(f.log.join(u'|')));
        QTest::mouseMove(f.canvas, QPoint(50, 60));
        QTest::mouseRelease(f.canvas, Qt::LeftButton, {}, QPoint(55, 65));
        QVERIFY(!f.canvas->isHeld());
        QTest::qWait(4 * BoardCanvas::kDragIntervalMs);
        QCOMPARE(f.merged(), (QStringList{"down 20,30", "drag 20,30", "drag 50,60", "up 55,65"}));
    }

    void pressNotTakenGoesToTheWindow()
    {
        CanvasFixture f;
        QVERIFY(f.exposed());
        f.take = false;
        QTest::mousePress(f.canvas, Qt::LeftButton, {}, QPoint(20, 30));
        QVERIFY(!f.canvas->isHeld());
        QTest::qWait(4 * BoardCanvas::kDragIntervalMs);
        QTest::mouseRelease(f.canvas, Qt::LeftButton, {}, QPoint(20, 30));
        QCOMPARE(f.log, (QStringList{"down 20,30", "window press"}));
    }

    void otherButtonsAreNotPresses()
    {
        CanvasFixture f;
        QVERIFY(f.exposed());
        QTest::mousePress(f.canvas, Qt::RightButton, {}, QPoint(20, 30));
        QTest::mouseRelease(f.canvas, Qt::RightButton, {}, QPoint(20, 30));
        QCOMPARE(f.log, QStringList{"window press"});
    }

    // The press handler opens a modal dialog (a new game asking for a word); the button comes up
    // in the dialog, or while the dialog blocks the window, so that no widget gets the release.
    // The press ends at once: one drag from outside, no release, no more drags.
    void dialogFromThePressHandlerEndsThePress_data()
    {
        QTest::addColumn<bool>("releaseInDialog");
        QTest::newRow("the button comes up in the dialog") << true;
        QTest::newRow("the release is blocked by the dialog") << false;
    }
    void dialogFromThePressHandlerEndsThePress()
    {
        QFETCH(bool, releaseInDialog);
        CanvasFixture f;
        QVERIFY(f.exposed());
        f.duringPress = [&] {
            QDialog dialog(&f.host);
            QTimer::singleShot(2 * BoardCanvas::kDragIntervalMs, &dialog, [&] {
                if (releaseInDialog)
                    QTest::mouseRelease(&dialog, Qt::LeftButton, {}, QPoint(5, 5));
                dialog.accept();
            });
            dialog.exec();
        };
        QTest::mousePress(f.canvas, Qt::LeftButton, {}, QPoint(20, 30));
        QVERIFY(!f.canvas->isHeld());
        QTest::qWait(4 * BoardCanvas::kDragIntervalMs);
        QCOMPARE(f.log, (QStringList{"down 20,30", "drag -1,-1"}));
    }

    // A modal dialog opens while the button is held on the area.
    void dialogWhileHeldEndsThePress()
    {
        CanvasFixture f;
        QVERIFY(f.exposed());
        QTest::mousePress(f.canvas, Qt::LeftButton, {}, QPoint(20, 30));
        QTest::qWait(3 * BoardCanvas::kDragIntervalMs);
        QDialog dialog(&f.host);
        QTimer::singleShot(4 * BoardCanvas::kDragIntervalMs, &dialog, [&] { dialog.accept(); });
        dialog.exec();
        QVERIFY(!f.canvas->isHeld());
        QTest::mouseRelease(f.canvas, Qt::LeftButton, {}, QPoint(20, 30));  // never reaches the area's handler
        QTest::qWait(3 * BoardCanvas::kDragIntervalMs);
        QCOMPARE(f.merged(), (QStringList{"down 20,30", "drag 20,30", "drag -1,-1"}));
    }

    void lostReleaseEndsThePress_data()
    {
        QTest::addColumn<int>("how");
        QTest::newRow("the release goes to another widget") << 0;
        QTest::newRow("a move arrives with the button up") << 1;
        QTest::newRow("the next press arrives") << 2;
    }
    void lostReleaseEndsThePress()
    {
        QFETCH(int, how);
        CanvasFixture f;
        QWidget other(&f.host);
        other.setGeometry(250, 10, 100, 100);
        other.show();
        QVERIFY(f.exposed());
        f.take = true;
        QTest::mousePress(f.canvas, Qt::LeftButton, {}, QPoint(20, 30));
        QStringList expected{"down 20,30", "drag -1,-1"};
        switch (how) {
        case 0:
            QTest::mouseRelease(&other, Qt::LeftButton, {}, QPoint(5, 5));
            break;
        case 1: {
            QMouseEvent move(QEvent::MouseMove, QPointF(40, 40), QPointF(f.canvas->mapToGlobal(QPoint(40, 40))),
                             Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(f.canvas, &move);
            break;
        }
        default:
            f.take = false;
            QTest::mousePress(f.canvas, Qt::LeftButton, {}, QPoint(70, 80));
            expected << "down 70,80" << "window press";
            QTest::mouseRelease(f.canvas, Qt::LeftButton, {}, QPoint(70, 80));
            break;
        }
        QVERIFY(!f.canvas->isHeld());
        QTest::qWait(3 * BoardCanvas::kDragIntervalMs);
        QCOMPARE(f.log, expected);
    }

    // A repaint asked for from inside a paint is carried out right after that paint; outside a
    // paint it is done before repaintNow returns.
    void repaintFromInsideAPaint()
    {
        QWidget host;
        host.resize(300, 100);
        BoardCanvas *a = new BoardCanvas(QStringLiteral("A"), &host);
        BoardCanvas *b = new BoardCanvas(QStringLiteral("B"), &host);
        a->setGeometry(0, 0, 100, 100);
        b->setGeometry(150, 0, 100, 100);
        QStringList order;
        bool askFromA = false;
        a->setPaintFunction([&](QPainter &p, QSize s) {
            order << "A";
            p.fillRect(QRect(QPoint(), s), Qt::white);
            if (askFromA)
                b->repaintNow();
            order << "A done";
        });
        b->setPaintFunction([&](QPainter &p, QSize s) {
            order << "B";
            p.fillRect(QRect(QPoint(), s), Qt::white);
        });
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QCoreApplication::processEvents();

        order.clear();
        b->repaintNow();
        QCOMPARE(order, QStringList{"B"});

        order.clear();
        askFromA = true;
        a->repaintNow();
        QCOMPARE(order, (QStringList{"A", "A done"}));
        QTRY_COMPARE(order, (QStringList{"A", "A done", "B"}));
    }

    // The letter strip on a real canvas: grabbed pixels, and guesses by real mouse events.
    void letterStripOnTheWidget()
    {
        BoardFixture f;
        BoardCanvas canvas(QStringLiteral("LetterArea"));
        canvas.resize(785, 45);
        canvas.setPaintFunction([&](QPainter &p, QSize s) { board::paintLetterArea(p, s, f.game); });
        canvas.setMouseDown([&](qint64 x, qint64 y) { return f.game.LetterArea_MouseDown(x, y); });
        canvas.setMouseDrag([&](qint64 x, qint64 y) { f.game.LetterArea_MouseDrag(x, y); });
        canvas.setMouseUp([&](qint64 x, qint64 y) { f.game.LetterArea_MouseUp(x, y); });
        f.guess('B');
        canvas.show();
        QVERIFY(QTest::qWaitForWindowExposed(&canvas));

        QImage image = canvas.grab().toImage();
        QCOMPARE(image.pixel(0, 0), qRgb(0, 0, 0));
        QCOMPARE(image.pixel(20, 20), synthetic::upperIcon(0));
        QCOMPARE(image.pixel(49, 20), synthetic::kGuessedIcon);
        QCOMPARE(image.pixel(35, 35), synthetic::kShadow);

        // A click on C guesses it; the strip then shows C as used.
        QTest::mouseClick(&canvas, Qt::LeftButton, {}, QPoint(80, 20));
        QCOMPARE(f.game.letters[2], qint64(1));
        canvas.repaintNow();
        QCOMPARE(canvas.grab().toImage().pixel(80, 20), synthetic::kGuessedIcon);

        // Held still on D for a while, then released: guessed.
        QTest::mousePress(&canvas, Qt::LeftButton, {}, QPoint(110, 20));
        QTest::qWait(4 * BoardCanvas::kDragIntervalMs);
        QVERIFY(f.game.LetterIconFlag);
        QTest::mouseRelease(&canvas, Qt::LeftButton, {}, QPoint(110, 20));
        QCOMPARE(f.game.letters[3], qint64(1));

        // Pressed on E and dragged off before the release: no guess.
        QTest::mousePress(&canvas, Qt::LeftButton, {}, QPoint(140, 20));
        QTest::mouseMove(&canvas, QPoint(140, 40));
        QTest::qWait(2 * BoardCanvas::kDragIntervalMs);
        QTest::mouseRelease(&canvas, Qt::LeftButton, {}, QPoint(140, 40));
        QCOMPARE(f.game.letters[4], qint64(0));

        // A click on a used letter scratches and leaves the press to the window.
        f.log.clear();
        QTest::mouseClick(&canvas, Qt::LeftButton, {}, QPoint(49, 20));
        QCOMPARE(f.log.entries(), QStringList{"play Scratch"});
    }
};

QTEST_MAIN(TestBoardCanvas)
#include "tst_boardcanvas.moc"
