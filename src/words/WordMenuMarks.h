#pragma once
// The check marks of the Words, CustomWords and MaxGuesses menus and the window title, kept in
// step with the preferences record. Only the entry that carries a mark is checkable (see
// setMenuMark), so the menus show one mark each and no empty boxes.

#include <QtGlobal>

class Window1;

class WordMenuMarks {
public:
    explicit WordMenuMarks(Window1 &window) : m_window(window) {}

    // One mark among Enter word..., Use Random Words, Use Photo Words and the category items, on
    // the current word source or category, and the title that names it. A source or category
    // index that has no item leaves every item unmarked and the title as it was. Use Random
    // Words is enabled only while the random pool holds a category.
    void checkthewordmenu();
    // The MaxGuesses mark on the item of the stored maximum; none for any other number.
    void checkthemaxguessesmenu();
    // The MaxGuesses mark on the item of n (4, 6, 8, 10 or 12); none for any other number.
    void markMaxGuesses(qint64 n);

private:
    Window1 &m_window;
};
