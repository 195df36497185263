#include "dialogs/AboutWindow.h"

#include "game/Window1.h"

AboutWindow::AboutWindow(Window1 &window) : QDialog(&window), m_window(window)
{
    setWindowTitle(QStringLiteral("About Quillgrove..."));
}
