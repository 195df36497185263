// The timer button: its colour shows the guess time limit (red: none; green: the guess timer
// runs; yellow: a limit is set and the timer stands). A click on it stops the guess timer and
// opens the Preferences dialog, where the limit is chosen.

#include "assets/Assets.h"
#include "board/AreaContents.h"
#include "board/Painters.h"
#include "game/Game.h"

namespace board {

QImage timerButtonPicture(Game &game, bool pressed)
{
    if (game.ps.timerchoice == 0)
        return pressed ? assets::TimerRedPressed() : assets::TimerRed();
    if (game.window().guessTimerEnabled())
        return pressed ? assets::TimerGreenPressed() : assets::TimerGreen();
    return pressed ? assets::TimerYellowPressed() : assets::TimerYellow();
}

void paintTimerArea(QPainter &painter, QSize size, Game &game)
{
    fillAndOutline(painter, size, game.whitecolor, game.blackcolor);
    // The button always shows the timer as it is now, pressed while a held press is over it.
    const QImage picture = timerButtonPicture(game, game.TimerLogoFlag);
    if (picture.isNull())
        return;
    const int x = int((size.width() - picture.width()) / 2.0);
    const int y = int((size.height() - picture.height()) / 2.0);
    painter.drawImage(QPoint(x, y), picture);
}

} // namespace board

bool Game::TimerArea_MouseDown(qint64, qint64)
{
    TimerLogoFlag = true;
    gTimerPict = board::timerButtonPicture(*this, true);
    m_window.repaintLater(Area::TimerArea);
    return true;
}

void Game::TimerArea_MouseDrag(qint64 x, qint64 y)
{
    const QSize size = m_window.areaSize(Area::TimerArea);
    const bool inside = x >= 0 && x <= size.width() && y >= 0 && y <= size.height();
    TimerLogoFlag = inside;
    gTimerPict = board::timerButtonPicture(*this, inside);
    m_window.repaintLater(Area::TimerArea);
}

void Game::TimerArea_MouseUp(qint64, qint64)
{
    const bool armed = TimerLogoFlag;
    // The button is no longer held: it shows its plain picture again.
    TimerLogoFlag = false;
    gTimerPict = board::timerButtonPicture(*this, false);
    m_window.repaintLater(Area::TimerArea);
    if (!armed)
        return;
    StopTheTimer();
    m_window.runDialog(GameDialog::Preferences);
}
