#include "app/StartUp.h"

#include "app/PrefsFile.h"
#include "game/Window1.h"

#include <algorithm>

void loadPrefsAtStart(Window1 &window, Platform &platform)
{
    window.inittheprefs();
    if (!gettheprefs(window, platform) && !prefsFileIsKept(platform)) {
        if (!savetheprefs(window, platform))
            platform.alert.beep();
    }
}

void applicationOpen(Window1 &window, Platform &platform)
{
    loadPrefsAtStart(window, platform);
    window.postprefs();
}

namespace {

qint64 overlapArea(const QRect &a, const QRect &b)
{
    const QRect common = a.intersected(b);
    return common.isEmpty() ? 0 : qint64(common.width()) * common.height();
}

// The squared distance between two rectangles that do not meet.
qint64 gapBetween(const QRect &a, const QRect &b)
{
    const qint64 dx = std::max<qint64>({0, qint64(b.left()) - a.right(), qint64(a.left()) - b.right()});
    const qint64 dy = std::max<qint64>({0, qint64(b.top()) - a.bottom(), qint64(a.top()) - b.bottom()});
    return dx * dx + dy * dy;
}

// One direction of the frame: where a frame of the length starts, on an area from areaStart of
// areaLength. One that does not fit starts where the area starts: the title bar and the menu bar
// stay on the screen, and only what cannot fit runs off its far edge.
int fitted(int start, int length, int areaStart, int areaLength)
{
    if (length > areaLength)
        return areaStart;
    return std::clamp(start, areaStart, areaStart + areaLength - length);
}

} // namespace

QRect placeBoardOnScreens(const QRect &board, const WindowChrome &chrome, QSize minimumBoard,
                          const QList<QRect> &screens)
{
    // The record keeps the content's top-left corner (the menu bar's) and the board's size.
    const QSize bar(0, chrome.menuBar);
    const QRect frame = QRect(board.topLeft(), board.size() + bar).marginsAdded(chrome.frame);
    const QSize minimum = (minimumBoard + bar).grownBy(chrome.frame);

    const QRect *home = nullptr;
    qint64 shown = 0;
    for (const QRect &screen : screens) {
        const qint64 area = overlapArea(frame, screen);
        if (area > shown) {
            shown = area;
            home = &screen;
        }
    }
    if (!home) {
        // The nearest screen by the distance between them; of screens as near, the one listed
        // first (the primary before the others).
        qint64 nearest = -1;
        for (const QRect &screen : screens) {
            const qint64 gap = gapBetween(frame, screen);
            if (!screen.isEmpty() && (nearest < 0 || gap < nearest)) {
                nearest = gap;
                home = &screen;
            }
        }
    }
    if (!home)
        return board;
    const QSize size(std::min(frame.width(), std::max(home->width(), minimum.width())),
                     std::min(frame.height(), std::max(home->height(), minimum.height())));
    const QRect placed(fitted(frame.left(), size.width(), home->left(), home->width()),
                       fitted(frame.top(), size.height(), home->top(), home->height()), size.width(),
                       size.height());
    const QRect content = placed.marginsRemoved(chrome.frame);
    return QRect(content.topLeft(), content.size() - bar);
}
