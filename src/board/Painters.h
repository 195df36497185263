#pragma once
// The board's areas paint themselves completely from the game state: each painter fills the
// whole area of the given size. They take the game (not a copy of its state) because a paint
// may lay out what its input handlers then use (the letter strip's icon positions).

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QSize>
#include <QString>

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
// The one-pixel outline alone.
void outlineRect(QPainter &painter, const QRect &rect, const QColor &outline);

// Entry `index` of the board palette; white for an index outside it.
QColor paletteColor(const Game &game, qint64 index);

// A picture at its natural size with its top-left corner at (x, y). An absent (null) picture
// draws nothing.
void drawPicture(QPainter &painter, qint64 x, qint64 y, const QImage &picture);
// The whole picture scaled into target. An absent picture draws nothing.
void drawPictureStretched(QPainter &painter, const QRect &target, const QImage &picture);
// The inside of an area's one-pixel outline.
QRect insideOutline(QSize size);

// --- Word display ---
// The tile of one character (a capital, possibly accented) from the letter sheet, with its
// top-left corner at (x, y).
void mydrawletter(QPainter &painter, const Game &game, const QString &character, qint64 x, qint64 y);
// Where the word breaks onto its second line: character positions (from 1) before it are on
// line 1, after it on line 2; 27 for a word that fits one line, 0 when no blank can break it.
qint64 wordBreakPosition(const Game &game);

// --- Gallows scene ---
// Draws the stages that belong to the guesses left, in order.
void dostages(QPainter &painter, QSize size, const Game &game);
// Draws stage n (11 down to 0); any other number draws nothing.
void stage(QPainter &painter, QSize size, const Game &game, qint64 n);
// Maps a point of the scene's 346 × 307 design to an area of w × h.
void getnewhangxy(qint64 w, qint64 h, qint64 &x, qint64 &y);
// Where stage 11 puts the sun, for the guesses left and the maximum.
QPoint sunPosition(QSize size, const Game &game);

} // namespace board
