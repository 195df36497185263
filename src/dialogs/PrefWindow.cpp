#include "dialogs/PrefWindow.h"

#include "game/Window1.h"

PrefWindow::PrefWindow(Window1 &window) : QDialog(&window), m_window(window)
{
    setWindowTitle(QStringLiteral("Preferences Dialog"));
}
