// The game's menu commands: which entry runs which command, and the handlers of the main window,
// each a call into the class that carries the command out.

#include "game/Window1.h"
#include "menus/GameCommands.h"
#include "menus/MenuBar1.h"
#include "menus/SpeechCommands.h"
#include "words/WordMenuMarks.h"

// Binds each game entry to a Window1 handler through bindMenuCommand, with lambdas that capture
// this. Not bound here: Quit, About in both places, Preferences, the Words and CustomWords help
// entries, Help's help entry, the two phrase editors and the Edit entries. MenuBarWatcher connects
// the Edit entries.
void Window1::bindGameCommands()
{
    // The member pointers used below are set only by the MenuBar1 constructor; before it has run
    // they are null.
    MenuBar1 &m = menus();
    bindMenuCommand(m.FileNew, [this] { return _FileNew_Action(); });
    bindMenuCommand(m.ResetCurrentItem, [this] { return _ResetCurrentItem_Action(); });
    bindMenuCommand(m.ResetCumulativeItem, [this] { return _ResetCumulativeItem_Action(); });
    bindMenuCommand(m.FileVisitAuthorsWebSite, [this] { return _FileVisitAuthorsWebSite_Action(); });
    bindMenuCommand(m.FileVisitAmazon, [this] { return _FileVisitAmazon_Action(); });
    bindMenuCommand(m.FileResetWindowPosition, [this] { return _FileResetWindowPosition_Action(); });
    bindMenuCommand(m.EnterWordItem, [this] { return _EnterWordItem_Action(); });
    bindMenuCommand(m.UseRandomItem, [this] { return _UseRandomItem_Action(); });
    bindMenuCommand(m.UsePhotoItem, [this] { return _UsePhotoItem_Action(); });
    bindMenuCommand(m.Guess4Item, [this] { return _Guess4Item_Action(); });
    bindMenuCommand(m.Guess6Item, [this] { return _Guess6Item_Action(); });
    bindMenuCommand(m.Guess8Item, [this] { return _Guess8Item_Action(); });
    bindMenuCommand(m.Guess10Item, [this] { return _Guess10Item_Action(); });
    bindMenuCommand(m.Guess12Item, [this] { return _Guess12Item_Action(); });
    bindMenuCommand(m.SpeechSpeakRemainingGuesses, [this] { return _SpeechSpeakRemainingGuesses_Action(); });
    bindMenuCommand(m.SpeechSpeakCurrentCategory, [this] { return _SpeechSpeakCurrentCategory_Action(); });
    bindMenuCommand(m.SpeechSpeakGameState, [this] { return _SpeechSpeakGameState_Action(); });
    bindMenuCommand(m.SpeechSpeakCurrentStatistics, [this] { return _SpeechSpeakCurrentStatistics_Action(); });
    bindMenuCommand(m.SpeechSpeakCumulativeStatistics, [this] { return _SpeechSpeakCumulativeStatistics_Action(); });
    bindMenuCommand(m.SpeechSpeakLettersandWords, [this] { return _SpeechSpeakLettersandWords_Action(); });
    bindMenuCommand(m.SpeechSpeakInformationArea, [this] { return _SpeechSpeakInformationArea_Action(); });
    bindMenuCommand(m.SpeechSpeakHint, [this] { return _SpeechSpeakHint_Action(); });
    bindMenuCommand(m.SpeechSelectandSpeakPreviousCategory,
                    [this] { return _SpeechSelectandSpeakPreviousCategory_Action(); });
    bindMenuCommand(m.SpeechSelectandSpeakNextCategory, [this] { return _SpeechSelectandSpeakNextCategory_Action(); });
}

// --- File ---

bool Window1::_FileNew_Action()
{
    // Each handler builds a short-lived GameCommands on the window and returns true whatever the
    // command did, so the return value never reports failure.
    GameCommands(*this).newGame();
    return true;
}

bool Window1::_ResetCurrentItem_Action()
{
    GameCommands(*this).resetCurrentStatistics();
    return true;
}

bool Window1::_ResetCumulativeItem_Action()
{
    GameCommands(*this).resetCumulativeStatistics();
    return true;
}

bool Window1::_FileVisitAuthorsWebSite_Action()
{
    GameCommands(*this).visitAuthorsSite();
    return true;
}

bool Window1::_FileVisitAmazon_Action()
{
    GameCommands(*this).visitAmazon();
    return true;
}

bool Window1::_FileResetWindowPosition_Action()
{
    GameCommands(*this).resetWindowPosition();
    return true;
}

// --- Words ---

bool Window1::_EnterWordItem_Action()
{
    // Word sources are numbered 0 Enter Word, 1 Random and 2 Photo. speakcurrentcategory reads
    // ps.wordsource with the same numbers, where 3 and 4 are a built-in and a custom category.
    GameCommands(*this).useWordSource(0);
    return true;
}

bool Window1::_UseRandomItem_Action()
{
    GameCommands(*this).useWordSource(1);
    return true;
}

bool Window1::_UsePhotoItem_Action()
{
    GameCommands(*this).useWordSource(2);
    return true;
}

// Both mark routines hand off to a WordMenuMarks built on the window; MenuEnabling::run calls them
// before any menu of the bar opens.
void Window1::checkthewordmenu() { WordMenuMarks(*this).checkthewordmenu(); }

void Window1::checkthemaxguessesmenu() { WordMenuMarks(*this).checkthemaxguessesmenu(); }

// --- Speech ---

bool Window1::_SpeechSpeakRemainingGuesses_Action()
{
    // The speaking entries go through SpeechCommands, while the two category steppers at the end
    // use GameCommands.
    SpeechCommands(*this).speakRemainingGuesses();
    return true;
}

bool Window1::_SpeechSpeakCurrentCategory_Action()
{
    SpeechCommands(*this).speakCurrentCategory();
    return true;
}

bool Window1::_SpeechSpeakGameState_Action()
{
    SpeechCommands(*this).speakGameState();
    return true;
}

bool Window1::_SpeechSpeakCurrentStatistics_Action()
{
    SpeechCommands(*this).speakCurrentStatistics();
    return true;
}

bool Window1::_SpeechSpeakCumulativeStatistics_Action()
{
    SpeechCommands(*this).speakCumulativeStatistics();
    return true;
}

bool Window1::_SpeechSpeakLettersandWords_Action()
{
    SpeechCommands(*this).speakLettersAndWords();
    return true;
}

bool Window1::_SpeechSpeakInformationArea_Action()
{
    SpeechCommands(*this).speakInformationArea();
    return true;
}

bool Window1::_SpeechSpeakHint_Action()
{
    SpeechCommands(*this).speakHint();
    return true;
}

bool Window1::_SpeechSelectandSpeakPreviousCategory_Action()
{
    // -1 steps back and +1 forward; MenuEnabling disables both entries unless there is more than
    // one built-in category.
    GameCommands(*this).stepCategory(-1);
    return true;
}

bool Window1::_SpeechSelectandSpeakNextCategory_Action()
{
    GameCommands(*this).stepCategory(+1);
    return true;
}
