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

void InfoTextView::keyPressEvent(QKeyEvent *event)
{
    if (m_keyDown && m_keyDown(event->text())) {
        event->accept();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

void InfoTextView::mousePressEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    if (m_mouseDown && m_mouseDown(p.x(), p.y())) {
        event->accept();
        return;
    }
    QTextEdit::mousePressEvent(event);
}
