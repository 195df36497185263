#pragma once
// The help window of one menu (Words or CustomWords): one help text beside the help picture.
// Both are this one class; a descriptor says which menu it explains. Not modal: the game goes on
// while it is open. It reads and changes nothing of the game.

#include "dialogs/HelpWindowParts.h"

#include <QDialog>

class QPushButton;
class Window1;

class MenuHelpWindow : public QDialog {
    Q_OBJECT
public:
    struct Descriptor {
        QString title;
        QString (*text)();  // the help text's catalogue accessor
    };
    static const Descriptor &words();
    static const Descriptor &customWords();

    static constexpr QSize kContentSize{706, 482};

    MenuHelpWindow(Window1 &window, const Descriptor &descriptor);

    const Descriptor &descriptor() const { return m_descriptor; }
    QPushButton *closeButton() const { return PushButton1; }
    helpwindows::HelpTextArea *textArea() const { return TextArea1; }
    QWidget *pictureCanvas() const { return Canvas1; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void Layout();
    void CreateControls();

    void PushButton1_Action();
    void TextArea1_Open();
    void Canvas1_Paint(QPainter &g);

    Window1 &m_window;
    const Descriptor &m_descriptor;
    helpwindows::EdgeLocks m_locks{kContentSize};
    QPushButton *PushButton1 = nullptr;
    helpwindows::HelpTextArea *TextArea1 = nullptr;
    helpwindows::Canvas *Canvas1 = nullptr;
};
