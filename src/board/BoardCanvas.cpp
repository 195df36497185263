#include "board/BoardCanvas.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

int BoardCanvas::s_paintDepth = 0;

BoardCanvas::BoardCanvas(const QString &name, QWidget *parent) : QWidget(parent)
{
    setObjectName(name);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);  // every paint covers the whole area
    m_dragTimer.setInterval(kDragIntervalMs);
    connect(&m_dragTimer, &QTimer::timeout, this, &BoardCanvas::dragTick);
}

void BoardCanvas::repaintNow()
{
    if (s_paintDepth > 0 || !isVisible())
        update();
    else
        repaint();
}

void BoardCanvas::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    ++s_paintDepth;
    struct Leave {
        ~Leave() { --s_paintDepth; }
    } leave;
    if (m_paint)
        m_paint(painter, size());
}

void BoardCanvas::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    if (m_held)
        endHeldPress();  // the release of the last press never arrived
    const QPoint p = event->position().toPoint();
    if (!m_down || !m_down(p.x(), p.y())) {
        event->ignore();
        return;
    }
    event->accept();
    m_held = true;
    m_lastPosition = p;
    m_dragTimer.start();
}

void BoardCanvas::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_held) {
        event->ignore();
        return;
    }
    m_lastPosition = event->position().toPoint();
    if (!(event->buttons() & Qt::LeftButton)) {
        endHeldPress();
        return;
    }
    if (m_drag)
        m_drag(m_lastPosition.x(), m_lastPosition.y());
}

void BoardCanvas::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_held || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_held = false;
    m_dragTimer.stop();
    const QPoint p = event->position().toPoint();
    if (m_up)
        m_up(p.x(), p.y());
}

void BoardCanvas::dragTick()
{
    if (!m_held) {
        m_dragTimer.stop();
        return;
    }
    // A modal dialog opened while the button was held takes the release for itself.
    const QWidget *modal = QApplication::activeModalWidget();
    if (modal && modal != window()) {
        endHeldPress();
        return;
    }
    if (m_drag)
        m_drag(m_lastPosition.x(), m_lastPosition.y());
}

void BoardCanvas::endHeldPress()
{
    m_held = false;
    m_dragTimer.stop();
    if (m_drag)
        m_drag(-1, -1);  // outside every area: whatever the press armed is disarmed
}
