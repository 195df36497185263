#pragma once
// The About window.

#include <QDialog>

class Window1;

class AboutWindow : public QDialog {
    Q_OBJECT
public:
    explicit AboutWindow(Window1 &window);

private:
    Window1 &m_window;
};
