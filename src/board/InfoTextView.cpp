#include "board/InfoTextView.h"

#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>

#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>

namespace {

// A scroll bar that keeps its last drawing while nothing it shows has changed. The style draws a
// scroll bar at a cost that grows with its length (a millisecond for the tall bar of a large
// window), and the information text's bar is repainted with the board every time.
class KeptScrollBar : public QScrollBar {
public:
    explicit KeptScrollBar(QWidget *parent) : QScrollBar(Qt::Vertical, parent) {}

protected:
    void paintEvent(QPaintEvent *event) override
    {
        // Under the pointer or while held, the bar shows which part is hot: the style's own
        // drawing then.
        if (underMouse() || isSliderDown()) {
            m_drawing = QPixmap();
            QScrollBar::paintEvent(event);
            return;
        }
        QStyleOptionSlider option;
        initStyleOption(&option);
        option.subControls = QStyle::SC_All;
        option.activeSubControls = QStyle::SC_None;
        const qreal ratio = devicePixelRatioF();
        const Look look{option.rect.size(), ratio, option.minimum, option.maximum, option.sliderPosition,
                        option.pageStep, int(option.state), int(option.activeSubControls),
                        palette().cacheKey(), style()};
        if (!(look == m_look) || m_drawing.isNull()) {
            m_drawing = QPixmap(option.rect.size() * ratio);
            m_drawing.setDevicePixelRatio(ratio);
            m_drawing.fill(Qt::transparent);
            QPainter painter(&m_drawing);
            style()->drawComplexControl(QStyle::CC_ScrollBar, &option, &painter, this);
            m_look = look;
        }
        QPainter(this).drawPixmap(0, 0, m_drawing);
    }

private:
    struct Look {
        QSize size;
        qreal ratio = 0;
        int minimum = 0, maximum = 0, position = 0, pageStep = 0, state = 0, active = 0;
        qint64 palette = 0;
        const QStyle *style = nullptr;
        bool operator==(const Look &) const = default;
    };
    Look m_look;
    QPixmap m_drawing;
};

} // namespace

InfoTextView::InfoTextView(QWidget *parent) : QTextEdit(parent)
{
    setVerticalScrollBar(new KeptScrollBar(this));
    setObjectName(QStringLiteral("InfoTextArea"));
    setReadOnly(true);
    setAcceptRichText(false);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::StrongFocus);
}

void InfoTextView::showText(const QString &text) { setPlainText(text); }

bool InfoTextView::isModifierOnly(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_Mode_switch:
    case Qt::Key_Multi_key:
        return true;
    default:
        // Dead accent keys only change the next key.
        return key >= Qt::Key_Dead_Grave && key <= Qt::Key_Dead_Longsolidusoverlay;
    }
}

bool InfoTextView::isTyped(Qt::KeyboardModifiers modifiers, const QString &text)
{
    const Qt::KeyboardModifiers held = modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (!held)
        return true;
    if (held != (Qt::ControlModifier | Qt::AltModifier) || text.isEmpty())
        return false;
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.isPrint(); });
}

QString InfoTextView::keyText(const QKeyEvent &event)
{
    const QString text = event.text();
    if (!text.isEmpty())
        return text;
    // A key that types nothing still counts as a key; it is no letter.
    return QString(QChar(QChar::ReplacementCharacter));
}

bool InfoTextView::event(QEvent *event)
{
    // Tab would move the focus before the key reaches keyPressEvent; it is a key like any other
    // here (the window has no other control to move to).
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
            && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            keyPressEvent(key);
            return true;
        }
    }
    return QTextEdit::event(event);
}

void InfoTextView::keyPressEvent(QKeyEvent *event)
{
    // A held key repeats only for the text (scrolling): the game counts one press. A command
    // chord (Alt+H reaching for a menu) is no key of the game's.
    if (!isModifierOnly(event->key()) && !event->isAutoRepeat() && isTyped(event->modifiers(), event->text()) &&
        m_keyDown && m_keyDown(keyText(*event))) {
        event->accept();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

void InfoTextView::mousePressEvent(QMouseEvent *event)
{
    m_pressTaken = false;
    if (event->button() == Qt::LeftButton && m_mouseDown) {
        const QPoint p = event->position().toPoint();
        if (m_mouseDown(p.x(), p.y())) {
            m_pressTaken = true;
            event->accept();
            return;
        }
    }
    QTextEdit::mousePressEvent(event);
}

void InfoTextView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second press of a double click is a press like the first.
    mousePressEvent(event);
}

void InfoTextView::mouseMoveEvent(QMouseEvent *event)
{
    if (m_pressTaken) {
        event->accept();
        return;
    }
    QTextEdit::mouseMoveEvent(event);
}

void InfoTextView::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_pressTaken && event->button() == Qt::LeftButton) {
        m_pressTaken = false;
        event->accept();
        return;
    }
    QTextEdit::mouseReleaseEvent(event);
}
