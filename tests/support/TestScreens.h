#pragma once
// Qt's offscreen platform has one screen 800 pixels across, narrower than the game's window. A
// test program about where the window stands makes its screens the size of a real desktop's by
// calling useScreens before its application is made (from a namespace-scope initialiser when it
// uses QTEST_MAIN). It does so only under the offscreen platform, and once per program: a copy
// started by the program (an unprivileged run) keeps its parent's screens.

#include <QList>
#include <QRect>

namespace testscreens {

// The screens' geometries, the primary first. Returns true when they are in use.
bool useScreens(const QList<QRect> &screens);

} // namespace testscreens
