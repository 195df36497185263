#pragma once
// The editor of one of the two phrase lists (winning or losing phrases). Both editors are this
// one class; a descriptor says which list it edits.

#include <QDialog>

class Window1;

class PhraseEditor : public QDialog {
    Q_OBJECT
public:
    struct Descriptor {
        QString title;
    };
    static const Descriptor &winning();
    static const Descriptor &losing();

    PhraseEditor(Window1 &window, const Descriptor &descriptor);

private:
    Window1 &m_window;
    const Descriptor &m_descriptor;
};
