#pragma once
// The information text area: read-only plain text with a vertical scroll bar. It is the one
// control of the main window that holds the keyboard focus, so typed keys reach the game
// through it.

#include <QTextEdit>
#include <functional>

class InfoTextView : public QTextEdit {
    Q_OBJECT
public:
    // A key as text (never empty); true when the game consumed it.
    using KeyFunction = std::function<bool(const QString &key)>;
    // A press at (x, y); true when the game took it.
    using PressFunction = std::function<bool(qint64 x, qint64 y)>;

    explicit InfoTextView(QWidget *parent = nullptr);

    void setKeyDown(KeyFunction keyDown) { m_keyDown = std::move(keyDown); }
    void setMouseDown(PressFunction mouseDown) { m_mouseDown = std::move(mouseDown); }

    // Shows text as plain text, never as markup.
    void showText(const QString &text);

    // The text handed to the game for a key that types nothing (an arrow, a function key).
    static QString keyText(const QKeyEvent &event);
    // Keys that only change other keys (Shift, Ctrl, Alt, AltGr, Meta, Caps Lock, dead accents):
    // they are not keys the game reacts to.
    static bool isModifierOnly(int key);
    // Whether a key pressed with these modifiers, giving this text, is typed. Shift and Caps
    // Lock only change a letter's case; a key held with Ctrl, Alt or Meta is a command or nothing.
    // Ctrl and Alt held together on a key that still gives a printable character are AltGr as
    // Windows-like layouts report it: the character of the key's third level, typed.
    static bool isTyped(Qt::KeyboardModifiers modifiers, const QString &text);

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    KeyFunction m_keyDown;
    PressFunction m_mouseDown;
    bool m_pressTaken = false;  // the game took the left press: its moves and release are not for the text
};
