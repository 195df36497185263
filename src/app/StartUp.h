#pragma once
// The last steps of the start-up, once the main window has opened: the preference defaults,
// the load and check of the preferences file, writing the defaults back after a failed load
// (with one more alert when that fails too), and applying the record, which starts the first
// game and gives the window its stored frame.

#include <QList>
#include <QMargins>
#include <QPoint>
#include <QRect>

class Window1;
struct Platform;

void applicationOpen(Window1 &window, Platform &platform);

// The first part of it: the defaults, the load and check, and the write-back after a failed
// load. A file that had to be refused and could not be kept aside is not written back (the
// load has sounded its one alert). Afterwards the record in memory is the one to save.
void loadPrefsAtStart(Window1 &window, Platform &platform);

// What stands around the window's board: the menu bar above it, inside the window's content,
// and the window manager's frame (title bar and borders) around the content.
struct WindowChrome {
    int menuBar = 0;
    QMargins frame;
};

// Where a window starts whose board the record keeps at `board` (the left and top edges of the
// window's content, the board's width and height), given what stands around the board, the
// smallest board the window takes and the usable areas of the screens, the primary first: the
// board's new place and size, as the record keeps them. The whole window, menu bar and frame
// included, goes to the screen that shows most of it, or to the nearest screen when no usable
// area shows any of it (it lies under a panel, or only its frame reaches a screen: the board
// itself off every screen is set at the default place before this). A window larger than that
// screen is made smaller to fit it, never below its smallest size; it then moves as little as
// needed to lie wholly on the screen. Where even its smallest size does not fit (a screen of
// 800 by 600), it takes its smallest size with the frame's left edge at the screen's left edge
// when it is wider, its top edge at the screen's top edge when it is taller: the title bar and
// the menu bar are on the screen, and only what cannot fit runs off the right and bottom edges.
// With no screen at all the window stays as it is.
QRect placeBoardOnScreens(const QRect &board, const WindowChrome &chrome, QSize minimumBoard,
                          const QList<QRect> &screens);
