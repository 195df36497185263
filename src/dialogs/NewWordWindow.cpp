#include "dialogs/NewWordWindow.h"

#include "game/Window1.h"

NewWordWindow::NewWordWindow(Window1 &window) : QDialog(&window), m_window(window)
{
    setWindowTitle(QStringLiteral("Enter Word Dialog"));
}
