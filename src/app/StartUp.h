#pragma once
// The last steps of the start-up, once the main window has opened: the preference defaults,
// the load and check of the preferences file, writing the defaults back after a failed load
// (with one more alert when that fails too), and applying the record, which starts the first
// game and gives the window its stored frame.

#include <QList>
#include <QPoint>
#include <QRect>

class Window1;
struct Platform;

void applicationOpen(Window1 &window, Platform &platform);

// The first part of it: the defaults, the load and check, and the write-back after a failed
// load. A file that had to be refused and could not be kept aside is not written back (the
// load has sounded its one alert). Afterwards the record in memory is the one to save.
void loadPrefsAtStart(Window1 &window, Platform &platform);

// Where a window starts whose whole frame (title bar and borders included) would stand at
// `frame`, given the usable areas of the screens, the primary screen first: the new top-left
// corner of the frame. The window goes to the screen that shows most of it, or to the nearest
// screen when no usable area shows any of it (it lies under a panel, or only its frame reaches a
// screen: the board itself off every screen is set at the default place before this), and moves
// as little as needed to lie wholly on it. A window wider than that screen covers its width, one
// taller than it hangs from its top edge: either way the title bar is on the screen. The frame's
// size never changes. With no screen at all the frame stays where it is.
QPoint placeFrameOnScreens(const QRect &frame, const QList<QRect> &screens);
