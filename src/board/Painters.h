#pragma once
// The board's areas paint themselves completely from the game state: each painter fills the
// whole area of the given size. They take the game (not a copy of its state) because a paint
// may lay out what its input handlers then use (the letter strip's icon positions).

#include <QPainter>
#include <QSize>

class Game;

namespace board {

void paintLetterArea(QPainter &painter, QSize size, Game &game);
void paintWordArea(QPainter &painter, QSize size, Game &game);
void paintWordUpDownArea(QPainter &painter, QSize size, Game &game);
void paintLetterUpDownArea(QPainter &painter, QSize size, Game &game);
void paintFaceArea(QPainter &painter, QSize size, Game &game);
void paintScoreArea(QPainter &painter, QSize size, Game &game);
void paintTimerArea(QPainter &painter, QSize size, Game &game);
void paintGuessArea(QPainter &painter, QSize size, Game &game);
void paintHangArea(QPainter &painter, QSize size, Game &game);
void paintCatPictArea(QPainter &painter, QSize size, Game &game);
void paintMessageArea(QPainter &painter, QSize size, Game &game);

// The background and one-pixel black outline every area starts with: the outline of a w × h
// rectangle covers exactly w × h pixels.
void fillAndOutline(QPainter &painter, QSize size, const QColor &fill, const QColor &outline);

} // namespace board
