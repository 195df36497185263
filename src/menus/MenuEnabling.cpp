#include "menus/MenuEnabling.h"

#include "game/Window1.h"
#include "menus/EditCommands.h"
#include "board/InfoTextView.h"
#include "menus/MenuBar1.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>

void Window1::Event_EnableMenuItems() { MenuEnabling(*this).run(); }

bool MenuEnabling::photoFolderUsable(const QString &documentsFolder)
{
    if (documentsFolder.isEmpty())
        return false;  // no Documents folder: no photo folder either
    const QString folder = QDir(documentsFolder).filePath(QStringLiteral("QuillgrovePhotoFolder"));
    // One entry is enough, whatever it is; a plain file of that name holds none.
    QDirIterator entries(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    return entries.hasNext();
}

void MenuEnabling::run()
{
    Window1 &w = m_window;
    MenuBar1 &m = w.menus();

    w.StopTheTimer();
    w.checkthemaxguessesmenu();
    w.checkthewordmenu();

    const bool severalCategories = w.NumBuiltinCategories > 1;
    m.SpeechSelectandSpeakPreviousCategory->setEnabled(severalCategories);
    m.SpeechSelectandSpeakNextCategory->setEnabled(severalCategories);

    m.UsePhotoItem->setEnabled(photoFolderUsable(w.platform().folders.documentsFolder()));

    const QList<QAction *> words = m.WordsMenu->actions();
    for (qint64 i = 1; i <= w.NumBuiltinCategories; ++i) {
        const qint64 position = i + MenuBar1::kWordsMenuFixedEntries - 1;
        if (position < words.size())
            words[position]->setEnabled(true);
    }
}

MenuBarWatcher::MenuBarWatcher(Window1 &window) : QObject(&window), m_window(window)
{
    setObjectName(QStringLiteral("MenuBarWatcher"));
    MenuBar1 &m = window.menus();

    for (QAction *menuEntry : m.actions()) {
        QMenu *menu = menuEntry->menu();
        if (!menu)
            continue;
        connect(menu, &QMenu::aboutToShow, this, &MenuBarWatcher::prepareMenus);
        // Once the menu has gone (and before another one may have opened in its place).
        connect(menu, &QMenu::aboutToHide, this,
                [this] { QTimer::singleShot(0, this, &MenuBarWatcher::giveKeyboardBack); });
    }

    const auto bindEdit = [this](QAction *entry, menus::EditCommand command) {
        connect(entry, &QAction::triggered, this, [this, command] { menus::edit(editTarget(), command); });
    };
    bindEdit(m.EditUndo, menus::EditCommand::Undo);
    bindEdit(m.EditCut, menus::EditCommand::Cut);
    bindEdit(m.EditCopy, menus::EditCommand::Copy);
    bindEdit(m.EditPaste, menus::EditCommand::Paste);
    bindEdit(m.EditClear, menus::EditCommand::Delete);
    bindEdit(m.EditSelectAll, menus::EditCommand::SelectAll);

    m_lastFocus = QApplication::focusWidget();
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (now && now != m_window.menuBar() && now->window() == &m_window)
            m_lastFocus = now;
    });
    qApp->installEventFilter(this);
}

void MenuBarWatcher::prepareMenus()
{
    menus::enableEditEntries(m_window.menus(), editTarget());
    m_window.Event_EnableMenuItems();
}

QWidget *MenuBarWatcher::editTarget() const
{
    QWidget *focus = QApplication::focusWidget();
    if (focus && focus != m_window.menuBar() && focus->window() == &m_window)
        return focus;
    if (focus == m_window.menuBar() || !focus)
        return m_lastFocus.data();
    return nullptr;  // the keyboard is in another window
}

bool MenuBarWatcher::isMenuShortcut(const QKeyEvent &key) const
{
    if (key.key() == 0 || key.key() == Qt::Key_unknown)
        return false;
    const QKeySequence pressed(QKeyCombination(key.modifiers() & ~Qt::KeypadModifier, Qt::Key(key.key())));
    for (const QAction *menuEntry : m_window.menus().actions()) {
        const QMenu *menu = menuEntry->menu();
        if (!menu)
            continue;
        for (const QAction *entry : menu->actions())
            if (!entry->shortcut().isEmpty() && entry->shortcut() == pressed)
                return true;
    }
    return false;
}

bool MenuBarWatcher::eventFilter(QObject *watched, QEvent *event)
{
    // Before Qt looks for a shortcut it offers the key to the focus widget and its parents up to
    // the window; the window's turn comes once per key press.
    if (event->type() == QEvent::ShortcutOverride && watched == &m_window
        && QApplication::activeWindow() == &m_window && isMenuShortcut(*static_cast<QKeyEvent *>(event)))
        prepareMenus();
    // Alt tapped on its own leaves the menu bar holding the keyboard with no menu open, and the
    // bar swallows every letter that is not a menu's mnemonic. Such a letter is the player's
    // guess: the game takes the keyboard back and the letter goes to it.
    if (event->type() == QEvent::KeyPress && watched == m_window.menuBar() && !QApplication::activePopupWidget()) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (isGuessLetter(*key)) {
            QWidget *target = keyboardTarget();
            target->setFocus(Qt::OtherFocusReason);
            QKeyEvent letter(QEvent::KeyPress, key->key(), key->modifiers(), key->text(), key->isAutoRepeat(),
                             key->count());
            QCoreApplication::sendEvent(target, &letter);
            return true;
        }
    }
    return false;
}

bool MenuBarWatcher::isGuessLetter(const QKeyEvent &key) const
{
    if (key.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier))
        return false;
    const QString text = key.text();
    if (text.size() != 1 || !text.at(0).isLetter())
        return false;
    // A menu's mnemonic ("&File": F) opens its menu, as the bar's keyboard mode promises.
    const QKeySequence mnemonic(Qt::ALT | Qt::Key(text.at(0).toUpper().unicode()));
    for (const QAction *menuEntry : m_window.menus().actions())
        if (QKeySequence::mnemonic(menuEntry->text()) == mnemonic)
            return false;
    return true;
}

QWidget *MenuBarWatcher::keyboardTarget() const
{
    QWidget *target = m_lastFocus.data();
    if (!target || !target->isVisible() || !target->isEnabled())
        target = m_window.InfoTextArea;  // the board's own keyboard control
    return target;
}

void MenuBarWatcher::giveKeyboardBack()
{
    // Another menu of the bar is open (the player moved along the bar): it keeps the keyboard.
    if (QApplication::activePopupWidget())
        return;
    // Closing a menu with Escape leaves the menu bar holding the keyboard, waiting for a second
    // Escape; the game takes it back instead.
    if (QApplication::focusWidget() != m_window.menuBar())
        return;
    keyboardTarget()->setFocus(Qt::OtherFocusReason);
}
