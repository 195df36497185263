#pragma once
// The information text area: read-only plain text with a vertical scroll bar. It is the one
// control of the main window that holds the keyboard focus, so typed keys reach the game
// through it.

#include <QTextEdit>
#include <functional>

class InfoTextView : public QTextEdit {
    Q_OBJECT
public:
    // A key as text; true when the game consumed it.
    using KeyFunction = std::function<bool(const QString &key)>;
    // A press at (x, y); true when the game took it.
    using PressFunction = std::function<bool(qint64 x, qint64 y)>;

    explicit InfoTextView(QWidget *parent = nullptr);

    void setKeyDown(KeyFunction keyDown) { m_keyDown = std::move(keyDown); }
    void setMouseDown(PressFunction mouseDown) { m_mouseDown = std::move(mouseDown); }

    // Shows text as plain text, never as markup.
    void showText(const QString &text);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    KeyFunction m_keyDown;
    PressFunction m_mouseDown;
};
