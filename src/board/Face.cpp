// The face: neutral during a game, happy after a win, sad once no guess is left. A click on it
// steps the window's background through its ten colours.

#include "assets/Assets.h"
#include "board/Painters.h"
#include "game/Game.h"

namespace board {

void paintFaceArea(QPainter &painter, QSize size, Game &game)
{
    fillAndOutline(painter, size, game.whitecolor, game.blackcolor);
    const QImage face = game.facestate == 1    ? assets::HappyFacePict()
                        : game.facestate == -1 ? assets::SadFacePict()
                                               : assets::NeutralFacePict();
    if (face.isNull())
        return;
    // Centred; a face larger than the area is cut by its edges.
    const int x = int((size.width() - face.width()) / 2.0);
    const int y = int((size.height() - face.height()) / 2.0);
    painter.drawImage(QPoint(x, y), face);
}

} // namespace board

bool Game::FaceArea_MouseDown(qint64, qint64)
{
    if (ClickToContinueFlag) {
        newgame();
        return true;
    }
    ps.windowcolorindex += 1;
    if (ps.windowcolorindex >= qint64(thebackcolors.size()) || ps.windowcolorindex < 0)
        ps.windowcolorindex = 0;
    // Every area paints its own background: only the window's uncovered background changes.
    m_window.setWindowBackground(thebackcolors[std::size_t(ps.windowcolorindex)]);
    if (ps.soundon == 1)
        m_platform.sound.play(assets::BackgroundClick());
    return false;
}
