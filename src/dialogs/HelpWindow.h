#pragma once
// The help window: the list of help topics and the chosen topic's text.

#include <QDialog>

class Window1;

class HelpWindow : public QDialog {
    Q_OBJECT
public:
    explicit HelpWindow(Window1 &window);

private:
    Window1 &m_window;
};
