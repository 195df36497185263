#pragma once
// Small helpers for the menu tests: what the menus show, and the category items.

#include "game/Window1.h"
#include "menus/MenuBar1.h"
#include "words/MyCustomWordsMenuItem.h"
#include "words/MyWordsMenuItem.h"

#include <QMenu>
#include <QStringList>

namespace menutest {

// An entry's name as the tests write it: its object name, or "category <caption>" for a
// category item.
inline QString entryName(const QAction *entry)
{
    if (qobject_cast<const MyWordsMenuItem *>(entry) || qobject_cast<const MyCustomWordsMenuItem *>(entry))
        return QStringLiteral("category ") + entry->text();
    return entry->objectName();
}

inline QList<QAction *> allEntries(const MenuBar1 &bar)
{
    QList<QAction *> entries;
    for (QAction *menuEntry : bar.actions())
        if (menuEntry->menu())
            entries += menuEntry->menu()->actions();
    return entries;
}

// Every entry that carries a check mark, in menu order.
inline QStringList marks(const MenuBar1 &bar)
{
    QStringList names;
    for (const QAction *entry : allEntries(bar))
        if (entry->isChecked())
            names.append(entryName(entry));
    return names;
}

// Entries that would show an empty check box: checkable but not checked.
inline QStringList emptyBoxes(const MenuBar1 &bar)
{
    QStringList names;
    for (const QAction *entry : allEntries(bar))
        if (entry->isCheckable() && !entry->isChecked())
            names.append(entryName(entry));
    return names;
}

// The Words-menu item of built-in category c.
inline QAction *builtinItem(const MenuBar1 &bar, qint64 c)
{
    return bar.WordsMenu->actions().value(c + MenuBar1::kWordsMenuFixedEntries);
}

// Appends custom categories to the CustomWords menu the way the start-up does.
inline void addCustomCategories(Window1 &w, const QStringList &names)
{
    QMenu *menu = w.menus().CustomWordsMenu;
    for (const QString &name : names) {
        const qint64 c = w.NumCustomCategories++;
        w.CustomCategories[std::size_t(c)] = name;
        menu->addAction(new MyCustomWordsMenuItem(menuCaption(name), c, menu));
    }
}

} // namespace menutest
