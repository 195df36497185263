/*
 * Builds the help window of one menu from its descriptor, which supplies the window title and the
 * text accessor. The Close button and text area are locked to the window's edges as placed at the
 * 706 x 482 design size. Each descriptor is a function-local static, so m_descriptor, kept by
 * reference, stays valid for the whole life of the window.
 */
#include "dialogs/MenuHelpWindow.h"

#include "assets/Assets.h"
#include "game/Window1.h"

#include <QPainter>
#include <QPushButton>

const MenuHelpWindow::Descriptor &MenuHelpWindow::words()
{
    static const Descriptor d{QStringLiteral("Words Menu Help"), &assets::qgh_words};
    return d;
}

const MenuHelpWindow::Descriptor &MenuHelpWindow::customWords()
{
    static const Descriptor d{QStringLiteral("CustomWords Menu Help"), &assets::qgh_customwords};
    return d;
}

MenuHelpWindow::MenuHelpWindow(Window1 &window, const Descriptor &descriptor)
    : QDialog(&window), m_window(window), m_descriptor(descriptor)
{
    Layout();
    CreateControls();
    // Must follow CreateControls, which makes the text area it fills.
    TextArea1_Open();
}

void MenuHelpWindow::Layout() { helpwindows::makeDocumentWindow(*this, m_descriptor.title, kContentSize); }

void MenuHelpWindow::CreateControls()
{
    using namespace helpwindows;

    PushButton1 = new QPushButton(QStringLiteral("Close"), this);
    PushButton1->setGeometry(606, 442, 80, 20);
    PushButton1->setDefault(true);
    connect(PushButton1, &QPushButton::clicked, this, [this] { PushButton1_Action(); });
    m_locks.lock(PushButton1, Right | Bottom);

    // Stretches both ways: the far distance is 706 − (166 + 520) = 20, so in a window 806 wide its
    // width is 806 − 166 − 20 = 620.
    TextArea1 = new HelpTextArea(QRect(166, 14, 520, 416), this);
    m_locks.lock(TextArea1, Left | Top | Right | Bottom);

    Canvas1 = new Canvas(QRect(20, 14, 120, 120), [this](QPainter &g) { Canvas1_Paint(g); }, this);

    // The canvas never takes the focus, so it has no place in the tab order.
    setTabOrder(PushButton1, TextArea1);
}

void MenuHelpWindow::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    m_locks.apply(size());
}

void MenuHelpWindow::PushButton1_Action() { close(); }

void MenuHelpWindow::TextArea1_Open() { TextArea1->showText(m_descriptor.text()); }

void MenuHelpWindow::Canvas1_Paint(QPainter &g) { helpwindows::drawAtNaturalSize(g, assets::help120()); }
