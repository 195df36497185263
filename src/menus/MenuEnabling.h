#pragma once
// The menu-enabling request and what makes it run.
//
// MenuEnabling is the request itself: it stops the guess timer, puts the MaxGuesses and word
// marks and the window title in step with the record, and enables the few entries that depend
// on the game's data. MenuBarWatcher runs it (after setting the Edit entries for the focused
// text field) before any menu of the bar is shown and before any menu-bar shortcut acts, and
// gives the keyboard back to the game whenever a menu closes.

#include <QObject>
#include <QPointer>

class QKeyEvent;
class QWidget;
class Window1;

class MenuEnabling {
public:
    explicit MenuEnabling(Window1 &window) : m_window(window) {}

    // Event_EnableMenuItems, in this order: stop the guess timer; the MaxGuesses marks; the word
    // marks and the title (with Use Random Words); the two Speech category steppers (only with
    // more than one category); Use Photo Words (only while the photo folder holds something);
    // every built-in category item.
    void run();

    // The photo folder of the Documents folder exists and holds at least one entry.
    static bool photoFolderUsable(const QString &documentsFolder);

private:
    Window1 &m_window;
};

class MenuBarWatcher : public QObject {
    Q_OBJECT
public:
    // Watches the window's menu bar; a child of the window.
    explicit MenuBarWatcher(Window1 &window);

    // The Edit entries for the focused text field, then the menu-enabling request.
    void prepareMenus();
    // The text field the Edit entries act on: the window's focused widget or, while the menu
    // bar holds the keyboard, the widget that held it before.
    QWidget *editTarget() const;
    // Whether the key is the shortcut of an entry of the menu bar.
    bool isMenuShortcut(const QKeyEvent &key) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // After a menu has closed and no other has opened: the keyboard goes back to the board, so
    // typed letters guess at once.
    void giveKeyboardBack();
    // The control the game's keyboard goes back to: the one that last held it in the window, or
    // the board's own.
    QWidget *keyboardTarget() const;
    // A plain letter (Shift allowed) that is no menu's mnemonic.
    bool isGuessLetter(const QKeyEvent &key) const;

    Window1 &m_window;
    QPointer<QWidget> m_lastFocus;
};
