#include "dialogs/GameWindows.h"

#include "dialogs/AboutWindow.h"
#include "dialogs/HelpWindow.h"
#include "dialogs/MenuHelpWindow.h"
#include "dialogs/NewWordWindow.h"
#include "dialogs/PhraseEditor.h"
#include "dialogs/PrefWindow.h"
#include "game/Window1.h"

namespace {

// The open window of a slot, or a new one made by make() and kept in the slot. Every window
// deletes itself on close, which empties its slot.
template <class W, class Make>
W *single(QPointer<W> &slot, Make make)
{
    if (!slot) {
        slot = make();
        slot->setAttribute(Qt::WA_DeleteOnClose, true);
    }
    return slot;
}

} // namespace

GameWindows::GameWindows(Window1 &window) : m_window(window) {}

// The windows are children of the main window, which deletes whatever is still open.
GameWindows::~GameWindows() = default;

PrefWindow *GameWindows::prefWindow()
{
    return single(m_pref, [this] { return new PrefWindow(m_window); });
}

NewWordWindow *GameWindows::newWordWindow()
{
    return single(m_newWord, [this] { return new NewWordWindow(m_window); });
}

PhraseEditor *GameWindows::goodOnesWindow()
{
    return single(m_goodOnes, [this] { return new PhraseEditor(m_window, PhraseEditor::winning()); });
}

PhraseEditor *GameWindows::badOnesWindow()
{
    return single(m_badOnes, [this] { return new PhraseEditor(m_window, PhraseEditor::losing()); });
}

HelpWindow *GameWindows::helpWindow()
{
    return single(m_help, [this] { return new HelpWindow(m_window); });
}

MenuHelpWindow *GameWindows::wordsMenuHelpWindow()
{
    return single(m_wordsHelp, [this] { return new MenuHelpWindow(m_window, MenuHelpWindow::words()); });
}

MenuHelpWindow *GameWindows::customWordsMenuHelpWindow()
{
    return single(m_customWordsHelp,
                  [this] { return new MenuHelpWindow(m_window, MenuHelpWindow::customWords()); });
}

AboutWindow *GameWindows::aboutWindow()
{
    return single(m_about, [this] { return new AboutWindow(m_window); });
}

PrefWindow *GameWindows::openPrefWindow() const { return m_pref; }
NewWordWindow *GameWindows::openNewWordWindow() const { return m_newWord; }
PhraseEditor *GameWindows::openGoodOnesWindow() const { return m_goodOnes; }
PhraseEditor *GameWindows::openBadOnesWindow() const { return m_badOnes; }
HelpWindow *GameWindows::openHelpWindow() const { return m_help; }
MenuHelpWindow *GameWindows::openWordsMenuHelpWindow() const { return m_wordsHelp; }
MenuHelpWindow *GameWindows::openCustomWordsMenuHelpWindow() const { return m_customWordsHelp; }
AboutWindow *GameWindows::openAboutWindow() const { return m_about; }

void GameWindows::showInFront(QWidget *window)
{
    // A minimised window comes back as it was before.
    if (window->isMinimized())
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}
