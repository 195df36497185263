// Stand-ins for game operations that are not in this branch yet; removed when they arrive.

#include "game/Game.h"

void Game::StopTheTimer()
{
    m_window.setGuessTimerEnabled(false);
    m_window.repaintNow(Area::TimerArea);
}

void Game::newgame()
{
    TimeToUseEnterPictureFlag = false;
    TimeToUsePhotoPictureFlag = false;
    TimeToUseCustomPictureFlag = false;
    theword.clear();
    wordlength = 0;
    guesstogo = ps.maxguesses;
    letters.fill(0);
    for (Area area : {Area::CatPictArea, Area::WordArea, Area::GuessArea, Area::TimerArea, Area::ScoreArea,
                      Area::LetterArea, Area::HangArea})
        m_window.repaintNow(area);
    drawhintarea(1);
    ClickToContinueFlag = false;
}
