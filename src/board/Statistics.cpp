// The statistics box: this run's games, wins, losses and streak above the all-time totals and
// program starts, the numbers of both lines in four aligned columns. A click steps its colour.

#include "assets/Assets.h"
#include "board/AreaContents.h"
#include "board/Painters.h"
#include "game/Game.h"

namespace board {

namespace {

// At least six digits, padded with leading zeros; more digits when the number needs them.
QString sixDigits(qint64 value)
{
    if (value < 0)
        return QStringLiteral("-") + QString::number(value).mid(1).rightJustified(6, u'0');
    return QString::number(value).rightJustified(6, u'0');
}

// The streak with its sign always shown: "+0", "+2", "-3".
QString signedNumber(qint64 value)
{
    return value < 0 ? QString::number(value) : QStringLiteral("+") + QString::number(value);
}

} // namespace

QString statisticsLine1(const GameState &s)
{
    return QStringLiteral("Games: ") + sixDigits(s.tempwins + s.templosses) + QStringLiteral("  ") +
           QStringLiteral(" Wins: ") + sixDigits(s.tempwins) + QStringLiteral("  ") +
           QStringLiteral("Losses: ") + sixDigits(s.templosses) + QStringLiteral("  ") +
           QStringLiteral("Streak: ") + signedNumber(s.tempstreakcount);
}

QString statisticsLine2(const GameState &s)
{
    return QStringLiteral("Total: ") + sixDigits(s.ps.totalgames) + QStringLiteral("  ") +
           QStringLiteral("Total: ") + sixDigits(s.ps.totalwins) + QStringLiteral("  ") +
           QStringLiteral(" Total: ") + sixDigits(s.ps.totallosses) + QStringLiteral("  ") +
           QStringLiteral("Starts: ") + sixDigits(s.ps.programstarts);
}

QFont statisticsFont()
{
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPixelSize(20);
    return font;
}

void paintScoreArea(QPainter &painter, QSize size, Game &game)
{
    fillAndOutline(painter, size, paletteColor(game, game.ps.scoreareacolorindex), game.blackcolor);
    painter.save();
    painter.setFont(statisticsFont());
    painter.setPen(game.blackcolor);
    painter.drawText(QPoint(kStatisticsLeft, kStatisticsBaseline1), statisticsLine1(game));
    painter.drawText(QPoint(kStatisticsLeft, kStatisticsBaseline2), statisticsLine2(game));
    painter.restore();
}

} // namespace board

bool Game::ScoreArea_MouseDown(qint64, qint64)
{
    if (ClickToContinueFlag) {
        newgame();
        return true;
    }
    ps.scoreareacolorindex += 1;
    if (ps.scoreareacolorindex >= qint64(thecolors.size()) || ps.scoreareacolorindex < 0)
        ps.scoreareacolorindex = 0;
    m_window.repaintNow(Area::ScoreArea);
    if (ps.soundon == 1)
        m_platform.sound.play(assets::ScoreClick());
    return false;
}
