#include "words/CategoryCommands.h"

#include "game/Window1.h"
#include "menus/MenuBar1.h"
#include "words/MyCustomWordsMenuItem.h"
#include "words/MyWordsMenuItem.h"

#include <QMenu>

bool Window1::DoBuilltinCategory(qint64 n) { return CategoryCommands(*this).DoBuilltinCategory(n); }

bool Window1::DoCustomCategory(qint64 n) { return CategoryCommands(*this).DoCustomCategory(n); }

bool CategoryCommands::DoBuilltinCategory(qint64 n) { return chooseCategory(3, n); }

bool CategoryCommands::DoCustomCategory(qint64 n) { return chooseCategory(4, n); }

bool CategoryCommands::chooseCategory(int32_t source, qint64 n)
{
    Window1 &w = m_window;
    // The guess timer was stopped when the menu opened: a category item has no shortcut.
    if (w.refuseNewGameWhileResolving())
        return true;
    if (w.isgameinprogress() && !w.yesnocancel(w.GameResetOKString))
        return true;
    w.ps.wordsource = source;
    if (source == 3)
        w.ps.builtincatindex = int32_t(n);
    else
        w.ps.customcatindex = int32_t(n);
    w.checkthewordmenu();
    w.repaintNow(Area::CatPictArea);
    w.newgame();
    return true;
}

bool CategoryCommands::choose(QAction *entry)
{
    // Qt has just toggled the mark of a checked item; the command puts the marks where they
    // belong, and a refused question leaves them as they were.
    const auto undoToggle = [entry] {
        if (entry->isCheckable())
            entry->setChecked(!entry->isChecked());
    };
    if (auto *builtin = qobject_cast<MyWordsMenuItem *>(entry)) {
        undoToggle();
        DoBuilltinCategory(builtin->Index);
        return true;
    }
    if (auto *custom = qobject_cast<MyCustomWordsMenuItem *>(entry)) {
        undoToggle();
        DoCustomCategory(custom->Index);
        return true;
    }
    return false;
}

void CategoryCommands::connectItems(Window1 &window)
{
    MenuBar1 &m = window.menus();
    for (QMenu *menu : {m.WordsMenu, m.CustomWordsMenu})
        QObject::connect(menu, &QMenu::triggered, &window,
                         [&window](QAction *entry) { CategoryCommands(window).choose(entry); });
}
