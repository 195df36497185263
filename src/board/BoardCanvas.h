#pragma once
// An owner-drawn area of the board. It paints itself completely through its paint function,
// never takes the keyboard focus, and turns the mouse into the board's press/drag/release:
//
// - the press handler says whether the area takes the press; a press not taken goes on to the
//   window;
// - only a taken press gets drags and one release; while it is held, drags keep arriving even
//   when the pointer stands still (Qt sends no move events then, so a short timer delivers them);
// - if the release cannot reach the area (a modal dialog opened while the button was held, even
//   from inside the press handler itself, or the release went to another widget), the press
//   ends cleanly: one drag from outside the area, no release.

#include <QTimer>
#include <QWidget>
#include <functional>

class BoardCanvas : public QWidget {
    Q_OBJECT
public:
    using PaintFunction = std::function<void(QPainter &, QSize)>;
    using PressFunction = std::function<bool(qint64 x, qint64 y)>;
    using PointFunction = std::function<void(qint64 x, qint64 y)>;

    explicit BoardCanvas(const QString &name, QWidget *parent = nullptr);
    ~BoardCanvas() override;

    void setPaintFunction(PaintFunction paint) { m_paint = std::move(paint); }
    void setMouseDown(PressFunction down) { m_down = std::move(down); }
    void setMouseDrag(PointFunction drag) { m_drag = std::move(drag); }
    void setMouseUp(PointFunction up) { m_up = std::move(up); }

    // Repaints before returning; from inside a paint (where Qt refuses a repaint) the area is
    // repainted right after that paint instead.
    void repaintNow();
    // Repaints at the next paint.
    void repaintLater() { update(); }

    bool isHeld() const { return m_held; }

    static constexpr int kDragIntervalMs = 30;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void dragTick();
    void endHeldPress();
    void watchReleases(bool on);

    PaintFunction m_paint;
    PressFunction m_down;
    PointFunction m_drag;
    PointFunction m_up;
    bool m_held = false;
    bool m_inPress = false;          // the press handler is running
    bool m_releasedElsewhere = false; // the left button came up on another widget meanwhile
    bool m_watching = false;
    QPoint m_lastPosition;
    QTimer m_dragTimer;
    static int s_paintDepth;
};
