#include "dialogs/MenuHelpWindow.h"

#include "game/Window1.h"

const MenuHelpWindow::Descriptor &MenuHelpWindow::words()
{
    static const Descriptor d{QStringLiteral("Words Menu Help")};
    return d;
}

const MenuHelpWindow::Descriptor &MenuHelpWindow::customWords()
{
    static const Descriptor d{QStringLiteral("CustomWords Menu Help")};
    return d;
}

MenuHelpWindow::MenuHelpWindow(Window1 &window, const Descriptor &descriptor)
    : QDialog(&window), m_window(window), m_descriptor(descriptor)
{
    setWindowTitle(descriptor.title);
}
