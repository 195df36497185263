#include "board/InfoTextView.h"

#include <QKeyEvent>
#include <QMouseEvent>

InfoTextView::InfoTextView(QWidget *parent) : QTextEdit(parent)
{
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
    // A held key repeats only for the text (scrolling): the game counts one press.
    if (!isModifierOnly(event->key()) && !event->isAutoRepeat() && m_keyDown && m_keyDown(keyText(*event))) {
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
