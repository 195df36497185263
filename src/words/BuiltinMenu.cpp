// The built-in catalogue as the window shows it: one Words-menu item per category, behind the
// menu's fixed entries, with the information icon on the categories whose words carry an
// information text.

#include "assets/Assets.h"
#include "game/Window1.h"
#include "menus/MenuBar1.h"
#include "words/MyWordsMenuItem.h"

#include <QIcon>
#include <QMenu>
#include <QPixmap>

void Window1::initializebuiltinwords()
{
    // Captions, pictures, the number of categories and the word lists.
    fillBuiltInCatalogue();

    QMenu *words = menus().WordsMenu;
    for (qint64 c = 0; c < NumBuiltinCategories; ++c)
        words->addAction(new MyWordsMenuItem(menuCaption(BuiltInCategories.value(c)), c, words));

    // One word of each category, drawn the way the games draw: every entry of a list has the
    // same fields, so one word tells whether the category has information texts.
    const QImage tinyInfo = assets::TinyInfo();
    const QIcon infoIcon = tinyInfo.isNull() ? QIcon() : QIcon(QPixmap::fromImage(tinyInfo));
    const QList<QAction *> items = words->actions();
    for (qint64 c = 0; c < NumBuiltinCategories; ++c) {
        QString word, information, hint;
        getcategoryword(c, word, information, hint);
        const qsizetype position = c + MenuBar1::kWordsMenuFixedEntries;
        if (!information.isEmpty() && position < items.size())
            items[position]->setIcon(infoIcon);
    }
}
