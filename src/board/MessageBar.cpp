// The message bar: the title, the hint invitation, the hint and the continue prompt. Holding
// the mouse button down on the bar shows the hint.

#include "assets/Assets.h"
#include "board/AreaContents.h"
#include "board/Painters.h"
#include "game/Game.h"

#include <QFontDatabase>
#include <QFontMetrics>

namespace board {

const QString kReadingPhotoFolderMessage = QStringLiteral("Reading the photo folder...");

QString messageBarText(const Game &game)
{
    // There is no word, and so no hint, until the listing comes.
    if (game.isReadingPhotoFolder())
        return kReadingPhotoFolderMessage;
    switch (game.gHINTTYPE) {
    case 1: return game.hintAvailable() ? game.HintTextTitleClickString : game.HintTextTitleString;
    case 2: return game.hintAvailable() ? game.thenexthinttext : game.HintTextNotAvailableString;
    case 3: return game.HintTextClickToContinueString;
    default: return QString();
    }
}

QFont messageBarFont()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(13);
    return font;
}

void paintMessageArea(QPainter &painter, QSize size, Game &game)
{
    fillAndOutline(painter, size, game.graycolor, game.blackcolor);
    const QString text = messageBarText(game);
    if (text.isEmpty())
        return;
    const QFont font = messageBarFont();
    const int textWidth = QFontMetrics(font).horizontalAdvance(text);
    // Centred; a text wider than the bar starts left of it and is cut at both ends.
    const int x = int((size.width() - textWidth) / 2.0);
    painter.save();
    painter.setFont(font);
    painter.setPen(game.blackcolor);
    painter.drawText(QPoint(x, kMessageBaseline), text);
    painter.restore();
}

} // namespace board

bool Game::MessageArea_MouseDown(qint64, qint64)
{
    if (ClickToContinueFlag) {
        newgame();
        return true;
    }
    if (ps.soundon == 1)
        m_platform.sound.play(assets::guessclick());
    return true;
}

void Game::MessageArea_MouseDrag(qint64 x, qint64 y)
{
    if (ClickToContinueFlag)
        return;
    const QSize size = m_window.areaSize(Area::MessageArea);
    const bool inside = x >= 0 && x <= size.width() && y >= 0 && y <= size.height();
    drawhintarea(inside ? 2 : 1);
}

void Game::MessageArea_MouseUp(qint64, qint64)
{
    if (ClickToContinueFlag) {
        newgame();
        return;
    }
    drawhintarea(1);
}

bool Game::hintAvailable() const
{
    return !thenexthinttext.isEmpty() && (ps.hintmode == 1 || (ps.hintmode == 2 && guesstogo == 1));
}

void Game::drawhintarea(qint64 kind)
{
    gHINTTYPE = kind;
    m_window.repaintLater(Area::MessageArea);
}
