#pragma once
// The Enter Word dialog: a word or phrase typed in for the next game, with its information text, hint and picture.

#include <QDialog>

class Window1;

class NewWordWindow : public QDialog {
    Q_OBJECT
public:
    explicit NewWordWindow(Window1 &window);

private:
    Window1 &m_window;
};
