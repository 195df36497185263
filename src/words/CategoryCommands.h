#pragma once
// The commands of the category items of the Words and CustomWords menus: choosing an item makes
// its category the word source and starts a new game in it, after the game-reset question when
// a game is in progress.

#include <QtGlobal>

class QAction;
class Window1;

class CategoryCommands {
public:
    explicit CategoryCommands(Window1 &window) : m_window(window) {}

    // Built-in category n (word source 3).
    bool DoBuilltinCategory(qint64 n);
    // Custom category n (word source 4).
    bool DoCustomCategory(qint64 n);

    // Runs the command of a category item of either menu; anything else is left alone. Answers
    // whether the entry was a category item.
    bool choose(QAction *entry);

    // Connects the Words and CustomWords menus so that every category item, also one appended
    // later, runs its command when chosen.
    static void connectItems(Window1 &window);

private:
    bool chooseCategory(int32_t source, qint64 n);

    Window1 &m_window;
};
