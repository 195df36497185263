#pragma once
// The help window of one menu (Words or CustomWords): one help text. Both are this one class; a
// descriptor says which menu it explains.

#include <QDialog>

class Window1;

class MenuHelpWindow : public QDialog {
    Q_OBJECT
public:
    struct Descriptor {
        QString title;
    };
    static const Descriptor &words();
    static const Descriptor &customWords();

    MenuHelpWindow(Window1 &window, const Descriptor &descriptor);

private:
    Window1 &m_window;
    const Descriptor &m_descriptor;
};
