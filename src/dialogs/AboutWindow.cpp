#include "dialogs/AboutWindow.h"

#include "assets/Assets.h"
#include "game/Window1.h"
#include "menus/MenuBar1.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace {

// A label of fixed text: plain text only, black, not selectable.
QLabel *makeLabel(const QString &text, const QRect &geometry, Qt::Alignment alignment, bool severalLines,
                  QWidget *parent)
{
    auto *label = new QLabel(parent);
    // Plain text means the description shows its characters as typed, the ">" of the help hint
    // included, and none is taken for markup.
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    label->setAlignment(alignment);
    label->setWordWrap(severalLines);
    label->setText(text);
    label->setGeometry(geometry);
    QPalette colours = label->palette();
    // Setting black in all three colour groups keeps the text black while the dialog is inactive
    // or disabled, whatever the platform's palette says.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        colours.setColor(group, QPalette::WindowText, Qt::black);
    label->setPalette(colours);
    return label;
}

} // namespace

QString AboutWindow::description()
{
    const QString version = QCoreApplication::applicationVersion();
    QString text = QStringLiteral("Quillgrove\n");
    // With no application version set, the version line is left out and the blank line follows the
    // name at once.
    if (!version.isEmpty())
        text += QStringLiteral("Version %1\n").arg(version);
    text += QStringLiteral(
        "\n"
        "A word-guessing game of the gallows kind for one player.\n"
        "Find the hidden word or phrase one letter at a time,\n"
        "before the little scene above it is finished.\n"
        "\n"
        "Play 73 built-in categories, a random category, the names of your own photos, "
        "your own word lists, or a word typed in by a friend. Choose how many wrong guesses "
        "a game allows and how long each guess may take, and let the game speak to you.\n"
        "\n"
        "Choose Help > Quillgrove Help... to learn more.");
    return text;
}

QString AboutWindow::copyrightNotice()
{
    return QStringLiteral("Copyright \u00A9 2026 The Quillgrove Team. All rights reserved.");
}

AboutWindow::AboutWindow(Window1 &window) : QDialog(&window), m_window(window)
{
    Layout();
    CreateControls();
    // The window takes all input while it is open, the menu bar's included; Quit's shortcut
    // still quits from here.
    addAction(window.menus().FileQuit);
}

// A movable modal dialog of a fixed size: a title bar and a close button, nothing to minimise,
// zoom or resize. It takes all input while it is open.
void AboutWindow::Layout()
{
    // CustomizeWindowHint drops the default decorations, so only the listed title, system menu and
    // close button appear.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("About Quillgrove..."));
    setWindowModality(Qt::ApplicationModal);
    // Every child fits this size: the button ends at x 630 (527 + 103) and y 400 (380 + 20),
    // inside 650 × 420.
    setFixedSize(kContentSize);
    setSizeGripEnabled(false);
}

void AboutWindow::CreateControls()
{
    using helpwindows::Canvas;

    // The canvases paint through callbacks into this dialog, and as its children they are deleted
    // with it.
    Canvas1 = new Canvas(QRect(20, 14, 82, 82), [this](QPainter &g) { Canvas1_Paint(g); }, this);
    Canvas2 = new Canvas(QRect(548, 14, 82, 82), [this](QPainter &g) { Canvas2_Paint(g); }, this);

    PushButton1 = new QPushButton(QStringLiteral("Thank You"), this);
    PushButton1->setGeometry(527, 380, 103, 20);
    // As the default button it is pressed by Return.
    PushButton1->setDefault(true);
    connect(PushButton1, &QPushButton::clicked, this, [this] { PushButton1_Action(); });

    StaticText1 = makeLabel(description(), QRect(114, 14, 422, 254), Qt::AlignHCenter | Qt::AlignTop, true, this);
    StaticText2 = makeLabel(copyrightNotice(), QRect(20, 380, 498, 20), Qt::AlignLeft | Qt::AlignVCenter, false, this);
}

void AboutWindow::Canvas1_Paint(QPainter &g) { helpwindows::drawAtNaturalSize(g, assets::qg82x82()); }

void AboutWindow::Canvas2_Paint(QPainter &g) { helpwindows::drawAtNaturalSize(g, assets::orblogo82x82()); }

// Closing ends the modal state, so input goes back to the other windows.
void AboutWindow::PushButton1_Action() { close(); }
