// The remaining-guess column: one bar for every wrong guess left, stacked from the bottom in a
// stack sized for the maximum, so each miss takes away the top bar. A miss flashes the column;
// a click on it gives the bars new colours.

#include "assets/Assets.h"
#include "board/AreaContents.h"
#include "board/Painters.h"
#include "game/Game.h"

namespace board {

GuessColumnLayout guessColumnLayout(int height, int maxGuesses)
{
    GuessColumnLayout layout;
    if (maxGuesses < 1)
        return layout;
    layout.barHeight = int(double(height) / double(maxGuesses + 1)) - 6;
    const int stack = maxGuesses * (layout.barHeight + 6) - 6;
    layout.margin = int(double(height - stack) / 2.0);
    return layout;
}

int guessBarColorIndex(qint64 lowestIndex, int i)
{
    qint64 index = lowestIndex;
    for (int k = 1; k < i; ++k)
        index = index >= 18 ? 1 : index + 1;
    return int(index);
}

void paintGuessArea(QPainter &painter, QSize size, Game &game)
{
    fillAndOutline(painter, size, paletteColor(game, game.shownGuessAreaColorIndex()), game.blackcolor);
    const int maxGuesses = game.ps.maxguesses;
    if (maxGuesses < 1)
        return;
    const GuessColumnLayout layout = guessColumnLayout(size.height(), maxGuesses);
    if (layout.barHeight < 1 || size.width() <= 12)
        return;  // a column too small for any bar
    for (int i = 1; i <= game.guesstogo; ++i) {
        const int top = layout.barTop(size.height(), i);
        if (top + layout.barHeight <= 0)
            break;  // this bar and all above it lie beyond the top edge
        painter.save();
        painter.translate(6, top);
        // The bar's frame is (6, top, W - 12, L); its colour fills the inside of the frame.
        fillAndOutline(painter, QSize(size.width() - 12, layout.barHeight),
                       paletteColor(game, guessBarColorIndex(game.theguesscolorindex, i)), game.blackcolor);
        painter.restore();
    }
}

} // namespace board

bool Game::GuessArea_MouseDown(qint64, qint64)
{
    if (ClickToContinueFlag) {
        newgame();
        return true;
    }
    theguesscolorindex = getrandomnumber(1, 18);
    m_window.repaintNow(Area::GuessArea);
    if (ps.soundon == 1)
        m_platform.sound.play(assets::guessclick());
    return false;
}

void Game::flashguessarea()
{
    // The flash colour is shown in place of the player's own and never stored in the
    // preferences; a flash inside a flash (a miss during the wait) puts back the grey it found.
    const qint64 shownBefore = guessAreaFlashIndex;
    guessAreaFlashIndex = 11;
    m_window.repaintNow(Area::GuessArea);
    if (ps.soundon == 1)
        m_platform.sound.play(assets::guessclick());
    delay(10);
    guessAreaFlashIndex = shownBefore;
    if (quitting())
        return;
    m_window.repaintNow(Area::GuessArea);
    if (ps.soundon == 1)
        m_platform.sound.play(assets::guessclick());
}
