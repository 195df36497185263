// The commands that open a dialog or a help window. Each stops the guess timer first, so no
// guess can run out while a window is open; the player's next guess starts it again. The modal
// dialogs return once they have closed; the others are shown (or brought to the front) and the
// command returns at once.

#include "board/InfoTextView.h"
#include "dialogs/AboutWindow.h"
#include "dialogs/GameWindows.h"
#include "dialogs/HelpWindow.h"
#include "dialogs/MenuHelpWindow.h"
#include "dialogs/NewWordWindow.h"
#include "dialogs/PhraseEditor.h"
#include "dialogs/PrefWindow.h"
#include "game/Window1.h"
#include "menus/MenuBar1.h"

namespace {

// Shows a dialog modally. When it closes, the main window gives the keyboard back to the widget
// that held the window's focus when it opened: that is made the information text area, where
// typed letters guess, also when a menu opened from the keyboard had taken the focus.
void runGameDialog(Window1 &window, QDialog &dialog)
{
    window.InfoTextArea->setFocus();
    window.platform().modal.runModal(dialog);
}

} // namespace

void Window1::bindWindowCommands()
{
    MenuBar1 &m = menus();
    bindMenuCommand(m.EditPreferences, [this] { return _EditPreferences_Action(); });
    bindMenuCommand(m.SpeechEditWinningPhrases, [this] { return _SpeechEditWinningPhrases_Action(); });
    bindMenuCommand(m.SpeechEditLosingPhrases, [this] { return _SpeechEditLosingPhrases_Action(); });
    bindMenuCommand(m.HelpQuillgroveHelp, [this] { return _HelpQuillgroveHelp_Action(); });
    bindMenuCommand(m.WordsMenuHelpItem, [this] { return _WordsMenuHelpItem_Action(); });
    bindMenuCommand(m.CustomWordsMenuHelpItem, [this] { return _CustomWordsMenuHelpItem_Action(); });
    bindMenuCommand(m.AboutItem, [this] { return _AboutItem_Action(); });
    bindMenuCommand(m.AboutMenuItem, [this] { return _AboutMenuItem_Action(); });
}

// The dialogs that the game itself opens: the Enter Word dialog when a game takes the entered
// word, the Preferences dialog from the timer button.
void Window1::runDialog(GameDialog dialog)
{
    switch (dialog) {
    case GameDialog::EnterWord: runGameDialog(*this, *windows().newWordWindow()); break;
    case GameDialog::Preferences: runGameDialog(*this, *windows().prefWindow()); break;
    }
}

bool Window1::_EditPreferences_Action()
{
    StopTheTimer();
    runGameDialog(*this, *windows().prefWindow());
    return true;
}

bool Window1::_SpeechEditWinningPhrases_Action()
{
    StopTheTimer();
    runGameDialog(*this, *windows().goodOnesWindow());
    return true;
}

bool Window1::_SpeechEditLosingPhrases_Action()
{
    StopTheTimer();
    runGameDialog(*this, *windows().badOnesWindow());
    return true;
}

bool Window1::_HelpQuillgroveHelp_Action()
{
    StopTheTimer();
    GameWindows::showInFront(windows().helpWindow());
    return true;
}

bool Window1::_WordsMenuHelpItem_Action()
{
    StopTheTimer();
    GameWindows::showInFront(windows().wordsMenuHelpWindow());
    return true;
}

bool Window1::_CustomWordsMenuHelpItem_Action()
{
    StopTheTimer();
    GameWindows::showInFront(windows().customWordsMenuHelpWindow());
    return true;
}

// The About window is modal (it takes all input while open) but its commands return at once.
bool Window1::_AboutItem_Action()
{
    StopTheTimer();
    GameWindows::showInFront(windows().aboutWindow());
    return true;
}

bool Window1::_AboutMenuItem_Action()
{
    StopTheTimer();
    GameWindows::showInFront(windows().aboutWindow());
    return true;
}
