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
    // Moves without a button reach the area too, so a held press whose release was lost ends at
    // the next move.
    setMouseTracking(true);
    m_dragTimer.setInterval(kDragIntervalMs);
    connect(&m_dragTimer, &QTimer::timeout, this, &BoardCanvas::dragTick);
}

BoardCanvas::~BoardCanvas() { watchReleases(false); }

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
    if (!m_down) {
        event->ignore();
        return;
    }

    // The press handler may open a modal dialog (a new game can ask for a word); the release
    // then goes to the dialog while the handler is still running.
    m_releasedElsewhere = false;
    m_inPress = true;
    watchReleases(true);
    bool taken = false;
    {
        struct Leave {
            BoardCanvas &canvas;
            ~Leave() { canvas.m_inPress = false; }
        } leave{*this};
        taken = m_down(p.x(), p.y());
    }
    if (!taken) {
        watchReleases(m_held);
        event->ignore();
        return;
    }
    event->accept();
    if (m_releasedElsewhere) {
        m_releasedElsewhere = false;
        watchReleases(m_held);
        if (m_drag)
            m_drag(-1, -1);  // outside every area: whatever the press armed is disarmed
        return;
    }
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
    watchReleases(false);
    const QPoint p = event->position().toPoint();
    if (m_up)
        m_up(p.x(), p.y());
}

bool BoardCanvas::eventFilter(QObject *watched, QEvent *event)
{
    // A release of the left button that another widget receives ends this area's press.
    if (event->type() == QEvent::MouseButtonRelease && watched != this && watched->isWidgetType()
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        if (m_inPress)
            m_releasedElsewhere = true;
        else if (m_held)
            endHeldPress();
    }
    // A modal dialog opened by the press handler blocks this window: a release that comes while
    // it is open reaches no widget at all, so the press cannot outlive the handler.
    if (event->type() == QEvent::WindowBlocked && m_inPress && watched == window())
        m_releasedElsewhere = true;
    return false;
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
    watchReleases(false);
    if (m_drag)
        m_drag(-1, -1);  // outside every area: whatever the press armed is disarmed
}

void BoardCanvas::watchReleases(bool on)
{
    if (on == m_watching || !qApp)
        return;
    m_watching = on;
    if (on)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}
