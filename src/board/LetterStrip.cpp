// The letter strip: 26 letter icons; a press and release on a free letter guesses it.

#include "board/Painters.h"

#include "assets/Assets.h"
#include "game/Game.h"

namespace {

constexpr qint64 kIconTop = 13;
constexpr qint64 kIconSize = 21;

} // namespace

namespace board {

void paintLetterArea(QPainter &painter, QSize size, Game &game)
{
    game.figurelettericonsxpositions(size.width());
    fillAndOutline(painter, size, paletteColor(game, game.ps.letterareacolorindex), game.blackcolor);

    const QImage shadow = assets::IconShadow();
    const QImage used = assets::GuessedLetterIcon();
    const bool capitals = game.ps.letteruppercase == 1;
    for (std::size_t i = 0; i < std::size_t(GameState::kLetters); ++i) {
        const qint64 x = game.lettericonxpos[i];
        drawPicture(painter, x, kIconTop, shadow);
        if (game.letters[i] != 0)
            drawPicture(painter, x, kIconTop, used);
        else
            drawPicture(painter, x, kIconTop, capitals ? game.LetterIconsUpper[i] : game.LetterIconsLower[i]);
    }
}

} // namespace board

bool Game::LetterArea_MouseDown(qint64 x, qint64 y)
{
    if (ClickToContinueFlag)
        return true;  // taken, and nothing more: the strip does not start the next game

    LetterIconFlag = false;
    whichlettericon = 0;
    if (y > kIconTop && y < kIconTop + kIconSize) {
        for (qint64 i = 1; i <= kLetters; ++i) {
            const qint64 left = lettericonxpos[std::size_t(i - 1)];
            if (!(x > left && x < left + kIconSize))
                continue;
            if (letters[std::size_t(i - 1)] != 1) {
                LetterIconFlag = true;
                whichlettericon = i;
                m_letterPressSerial = m_gameSerial;
                return true;
            }
            if (ps.soundon == 1)
                m_platform.sound.play(assets::Scratch());
            return false;
        }
    }

    // Anywhere else on the strip: the next colour of the palette.
    ps.letterareacolorindex += 1;
    if (ps.letterareacolorindex > 18)
        ps.letterareacolorindex = 0;
    m_window.repaintLater(Area::LetterArea);
    if (ps.soundon == 1)
        m_platform.sound.play(assets::LetterBackClick());
    return false;
}

void Game::LetterArea_MouseDrag(qint64 x, qint64 y)
{
    if (ClickToContinueFlag)
        return;
    if (whichlettericon < 1 || whichlettericon > kLetters)
        return;
    const qint64 left = lettericonxpos[std::size_t(whichlettericon - 1)];
    LetterIconFlag = left <= x && x <= left + kIconSize && kIconTop <= y && y <= kIconTop + kIconSize;
    m_window.repaintLater(Area::LetterArea);
}

void Game::LetterArea_MouseUp(qint64, qint64)
{
    if (ClickToContinueFlag)
        return;
    m_window.repaintLater(Area::LetterArea);
    if (!LetterIconFlag || whichlettericon < 1 || whichlettericon > kLetters)
        return;
    if (letters[std::size_t(whichlettericon - 1)] != 0)
        return;
    // A release whose press belongs to a game that has since ended guesses nothing; one that
    // arrives while a guess is being resolved waits its turn (doguess queues it).
    if (m_letterPressSerial != m_gameSerial)
        return;
    doguess(whichlettericon);
}

void Game::figurelettericonsxpositions(qint64 width)
{
    // Truncated toward zero, also for a strip narrower than the icons.
    const qint64 gap = (width - 546) / 27;
    for (qint64 i = 1; i <= kLetters; ++i)
        lettericonxpos[std::size_t(i - 1)] = gap + 5 + (i - 1) * (gap + 21);
}
