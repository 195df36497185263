#pragma once
// The About window: the game's logo, the maker's logo, a description of the game between them,
// the copyright notice along the bottom and a "Thank You" button that closes it. It is modal
// (it takes all input while open) but is shown without waiting, so its command returns at once.
// It reads and changes nothing of the game.

#include "dialogs/HelpWindowParts.h"

#include <QDialog>

class QLabel;
class QPushButton;
class Window1;

class AboutWindow : public QDialog {
    Q_OBJECT
public:
    static constexpr QSize kContentSize{650, 420};

    explicit AboutWindow(Window1 &window);

    // The texts of the two labels.
    static QString description();
    static QString copyrightNotice();

    QWidget *gameLogoCanvas() const { return Canvas1; }
    QWidget *makerLogoCanvas() const { return Canvas2; }
    QPushButton *thankYouButton() const { return PushButton1; }
    QLabel *descriptionLabel() const { return StaticText1; }
    QLabel *copyrightLabel() const { return StaticText2; }

private:
    void Layout();
    void CreateControls();

    void Canvas1_Paint(QPainter &g);
    void Canvas2_Paint(QPainter &g);
    void PushButton1_Action();

    Window1 &m_window;
    helpwindows::Canvas *Canvas1 = nullptr;
    helpwindows::Canvas *Canvas2 = nullptr;
    QPushButton *PushButton1 = nullptr;
    QLabel *StaticText1 = nullptr;
    QLabel *StaticText2 = nullptr;
};
