#include "dialogs/HelpWindow.h"

#include "game/Window1.h"

HelpWindow::HelpWindow(Window1 &window) : QDialog(&window), m_window(window)
{
    setWindowTitle(QStringLiteral("Quillgrove Help"));
}
