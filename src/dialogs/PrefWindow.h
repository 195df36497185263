#pragma once
// The Preferences dialog: the player's settings, loaded from the record and saved into it.

#include <QDialog>

class Window1;

class PrefWindow : public QDialog {
    Q_OBJECT
public:
    explicit PrefWindow(Window1 &window);

private:
    Window1 &m_window;
};
