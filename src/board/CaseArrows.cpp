// The two case arrows: capitals or small letters for the word display (the big arrow) and for
// the letter strip (the little arrow). A click that ends over an arrow switches its case.

#include "assets/Assets.h"
#include "board/Painters.h"
#include "game/Game.h"

namespace board {

namespace {

void paintArrow(QPainter &painter, QSize size, const Game &game, const QImage &picture)
{
    fillAndOutline(painter, size, game.whitecolor, game.blackcolor);
    if (picture.isNull())
        return;
    const int x = int((size.width() - picture.width()) / 2.0);
    const int y = int((size.height() - picture.height()) / 2.0);
    painter.drawImage(QPoint(x, y), picture);
}

} // namespace

void paintWordUpDownArea(QPainter &painter, QSize size, Game &game)
{
    paintArrow(painter, size, game, game.gWordUpDownPict);
}

void paintLetterUpDownArea(QPainter &painter, QSize size, Game &game)
{
    paintArrow(painter, size, game, game.gLetterUpDownPict);
}

} // namespace board

namespace {

// The parts that tell the two arrows apart.
struct CaseArrow {
    Area area;                 // the arrow's own canvas
    Area switchedArea;         // the area drawn in the other case after a switch
    QImage (*released)();
    QImage (*pressed)();
    QImage &shown;             // the picture the arrow paints
    bool &armed;               // the press counts (the pointer was over the arrow last)
    uint8_t &uppercase;        // the preference switched
};

CaseArrow wordArrow(GameState &s)
{
    return {Area::WordUpDownArea, Area::WordArea, assets::BigArrow, assets::BigArrowPressed,
            s.gWordUpDownPict, s.WordArrowFlag, s.ps.worduppercase};
}

CaseArrow letterArrow(GameState &s)
{
    return {Area::LetterUpDownArea, Area::LetterArea, assets::LittleArrow, assets::LittleArrowPressed,
            s.gLetterUpDownPict, s.LetterArrowFlag, s.ps.letteruppercase};
}

// The press only arms the arrow; the picture changes with the drags.
bool pressArrow(const CaseArrow &arrow)
{
    arrow.armed = true;
    return true;
}

void dragArrow(const CaseArrow &arrow, Game &game, qint64 x, qint64 y)
{
    const QSize size = game.window().areaSize(arrow.area);
    const bool over = x >= 0 && x <= size.width() && y >= 0 && y <= size.height();
    arrow.armed = over;
    arrow.shown = over ? arrow.pressed() : arrow.released();
    game.window().repaintLater(arrow.area);
}

// Where the press ends does not matter: the press and the last drag decide.
void releaseArrow(const CaseArrow &arrow, Game &game)
{
    arrow.shown = arrow.released();
    game.window().repaintLater(arrow.area);
    if (!arrow.armed)
        return;
    const bool toCapitals = arrow.uppercase == 0;
    arrow.uppercase = toCapitals ? 1 : 0;
    if (game.ps.soundon == 1)
        game.platform().sound.play(toCapitals ? assets::UpperSound() : assets::LowerSound());
    game.window().repaintNow(arrow.switchedArea);
}

} // namespace

bool Game::WordUpDownArea_MouseDown(qint64, qint64) { return pressArrow(wordArrow(*this)); }
void Game::WordUpDownArea_MouseDrag(qint64 x, qint64 y) { dragArrow(wordArrow(*this), *this, x, y); }
void Game::WordUpDownArea_MouseUp(qint64, qint64) { releaseArrow(wordArrow(*this), *this); }

bool Game::LetterUpDownArea_MouseDown(qint64, qint64) { return pressArrow(letterArrow(*this)); }
void Game::LetterUpDownArea_MouseDrag(qint64 x, qint64 y) { dragArrow(letterArrow(*this), *this, x, y); }
void Game::LetterUpDownArea_MouseUp(qint64, qint64) { releaseArrow(letterArrow(*this), *this); }
