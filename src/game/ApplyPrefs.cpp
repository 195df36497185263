// Putting the preferences record into effect at start, the maximum of wrong guesses, and the
// Yes/No/Cancel question.

#include "assets/Assets.h"
#include "game/Window1.h"
#include "menus/MenuBar1.h"
#include "words/WordMenuMarks.h"

#include <algorithm>

namespace {

qint64 timeLimitFor(qint64 timerchoice)
{
    switch (timerchoice) {
    case 1: return 5;
    case 2: return 10;
    case 3: return 20;
    default: return 0;
    }
}

// The built-in category a stored custom word source falls back to: "Authors".
constexpr int32_t kFallbackBuiltinCategory = 5;

} // namespace

void Window1::postprefs()
{
    guesstogo = ps.maxguesses;
    ps.programstarts = ps.programstarts + 1;
    letters.fill(0);
    if (ps.speakgamestate == 1 && ps.soundon == 1)
        speakthegamestate();
    thetimelimit = timeLimitFor(ps.timerchoice);
    SecondsSinceGuess = 0;
    tick1flag = 0;
    tick2flag = 0;
    // Running since the window was built; from here on only a guess starts it, so the first
    // guess of every game is untimed.
    StopTheTimer();
    // Custom categories are read afresh at every start: a stored custom source falls back to a
    // built-in category.
    if (ps.wordsource == 4) {
        ps.wordsource = 3;
        ps.builtincatindex = kFallbackBuiltinCategory;
    }
    newgame();
    setBoardFrame(QRect(ps.windowleft, ps.windowtop, ps.windowwidth, ps.windowheight));
    startFittingToScreens();
    m_framePlaced = true;
}

void Window1::markMaxGuesses(qint64 n) { WordMenuMarks(*this).markMaxGuesses(n); }

void Window1::changemaxguesses(qint64 n, bool announce)
{
    SoundRef sound = nullptr;
    switch (n) {
    case 4: sound = assets::four(); break;
    case 6: sound = assets::six(); break;
    case 8: sound = assets::eight(); break;
    case 10: sound = assets::ten(); break;
    case 12: sound = assets::twelve(); break;
    default: return;  // not a maximum the game offers
    }

    if (isgameinprogress()) {
        if (refuseNewGameWhileResolving() || !yesnocancel(GameResetOKString))
            return;
        newgame();
    }
    markMaxGuesses(n);
    ps.maxguesses = int32_t(n);
    guesstogo = n;
    // The spoken number plays also with sound effects off: it confirms the menu choice.
    if (announce)
        m_platform.sound.play(sound);
    repaintNow(Area::GuessArea);
}

bool Window1::yesnocancel(const QString &question)
{
    return m_platform.messages.askYesNoCancel(question) == MessagePort::Answer::Yes;
}

bool Window1::_Guess4Item_Action()
{
    StopTheTimer();
    changemaxguesses(4, true);
    return true;
}

bool Window1::_Guess6Item_Action()
{
    StopTheTimer();
    changemaxguesses(6, true);
    return true;
}

bool Window1::_Guess8Item_Action()
{
    StopTheTimer();
    changemaxguesses(8, true);
    return true;
}

bool Window1::_Guess10Item_Action()
{
    StopTheTimer();
    changemaxguesses(10, true);
    return true;
}

bool Window1::_Guess12Item_Action()
{
    StopTheTimer();
    changemaxguesses(12, true);
    return true;
}
