/*
 * Keeps the menu check marks and the window title in step with the preferences. checkthewordmenu
 * first clears every mark it manages: the three fixed source items and each category item of both
 * category menus. It then marks the one item chosen by ps.wordsource and names it in the title.
 * Category items are found by their position in the menu, and a cast confirms they are of the
 * category kind. markMaxGuesses works the same way over five fixed items.
 */
#include "words/WordMenuMarks.h"

#include "game/Window1.h"
#include "menus/MenuBar1.h"
#include "words/MyCustomWordsMenuItem.h"
#include "words/MyWordsMenuItem.h"

#include <QMenu>
#include <array>
#include <utility>

namespace {

// The source's label or the category's name is appended to these prefixes to make the window
// title.
const QString kTitle = QStringLiteral("Quillgrove - Category: ");
const QString kCustomTitle = QStringLiteral("Quillgrove - Custom Category: ");

// The category item at `position` of the menu when it is one of that kind.
template <class Item>
Item *categoryItemAt(QMenu *menu, qint64 position)
{
    const QList<QAction *> items = menu->actions();
    // A negative or too large position gives nullptr. The cast below also gives nullptr when the
    // action at that position is a separator or an action of another kind.
    if (position < 0 || position >= items.size())
        return nullptr;
    return qobject_cast<Item *>(items[position]);
}

template <class Item>
void clearCategoryMarks(QMenu *menu)
{
    // The cast skips every action that is not of kind Item, so the fixed entries of the menu are
    // left to the caller.
    for (QAction *action : menu->actions())
        if (auto *item = qobject_cast<Item *>(action))
            setMenuMark(item, false);
}

} // namespace

void WordMenuMarks::checkthewordmenu()
{
    Window1 &w = m_window;
    MenuBar1 &m = w.menus();
    const ThePrefsStruct &ps = w.ps;

    // Every mark is cleared before any is set. A case below that finds no item therefore leaves
    // the menus with no mark at all.
    setMenuMark(m.EnterWordItem, false);
    setMenuMark(m.UseRandomItem, false);
    setMenuMark(m.UsePhotoItem, false);
    clearCategoryMarks<MyWordsMenuItem>(m.WordsMenu);
    clearCategoryMarks<MyCustomWordsMenuItem>(m.CustomWordsMenu);

    switch (ps.wordsource) {
    case 0:
        setMenuMark(m.EnterWordItem, true);
        w.setWindowTitle(kTitle + QStringLiteral("Enter Word"));
        break;
    case 1:
        setMenuMark(m.UseRandomItem, true);
        w.setWindowTitle(kTitle + QStringLiteral("Use Random Words"));
        break;
    case 2:
        setMenuMark(m.UsePhotoItem, true);
        w.setWindowTitle(kTitle + QStringLiteral("Use Photo Words"));
        break;
    case 3: {
        const qint64 c = ps.builtincatindex;
        // Category c sits after the menu's fixed entries. For example, category 0 is at position
        // kWordsMenuFixedEntries.
        auto *item = categoryItemAt<MyWordsMenuItem>(m.WordsMenu, c + MenuBar1::kWordsMenuFixedEntries);
        // A stored index beyond the last category has no item and no name: nothing is marked.
        if (item && c < w.NumBuiltinCategories && c < w.BuiltInCategories.size()) {
            setMenuMark(item, true);
            w.setWindowTitle(kTitle + w.BuiltInCategories[c]);
        }
        break;
    }
    case 4: {
        const qint64 c = ps.customcatindex;
        auto *item =
            categoryItemAt<MyCustomWordsMenuItem>(m.CustomWordsMenu, c + MenuBar1::kCustomWordsMenuFixedEntries);
        // Both the stored count and the name list's size bound c, so the index into
        // CustomCategories stays in range even when the two disagree.
        if (item && c < w.NumCustomCategories && c < qint64(w.CustomCategories.size())) {
            setMenuMark(item, true);
            w.setWindowTitle(kCustomTitle + w.CustomCategories[std::size_t(c)]);
        }
        break;
    }
    // Any other source value leaves every item unmarked and the title unchanged.
    default:
        break;
    }

    // This runs whatever the source, so Use Random Words is disabled while the random pool holds
    // no category.
    m.UseRandomItem->setEnabled(ps.numrandcats > 0);
}

void WordMenuMarks::checkthemaxguessesmenu() { markMaxGuesses(m_window.ps.maxguesses); }

void WordMenuMarks::markMaxGuesses(qint64 n)
{
    const MenuBar1 &m = m_window.menus();
    const std::array<std::pair<qint64, QAction *>, 5> items = {
        {{4, m.Guess4Item}, {6, m.Guess6Item}, {8, m.Guess8Item}, {10, m.Guess10Item}, {12, m.Guess12Item}}};
    // Clearing every item before marking means a number with no item, such as 5, leaves all five
    // unmarked.
    for (const auto &item : items)
        setMenuMark(item.second, false);
    for (const auto &item : items)
        if (item.first == n)
            setMenuMark(item.second, true);
}
