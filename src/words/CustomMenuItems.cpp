// The custom categories as the window shows them: one CustomWords-menu item per usable word
// file of the custom folder, behind the menu's help item and separator, found once at start-up.

#include "game/Window1.h"
#include "menus/MenuBar1.h"
#include "words/CustomWords.h"
#include "words/MyCustomWordsMenuItem.h"

#include <QMenu>

void Window1::initializecustomwords()
{
    words::CustomWords::fillCategories(*this, m_platform.folders.documentsFolder());

    QMenu *menu = menus().CustomWordsMenu;
    for (qint64 k = 0; k < NumCustomCategories; ++k)
        menu->addAction(new MyCustomWordsMenuItem(menuCaption(CustomCategories[std::size_t(k)]), k, menu));
}
