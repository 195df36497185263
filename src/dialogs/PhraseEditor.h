#pragma once
// The editor of one of the two phrase lists (winning or losing phrases). Both editors are this
// one class; a descriptor says which list it edits. The rows are a working copy of the list:
// only Save stores them into the record and the preferences file.

#include <QDialog>
#include <QImage>
#include <array>

class OwnerDrawnCanvas;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
struct GameState;
struct ThePrefsStruct;
class Window1;

class PhraseEditor : public QDialog {
    Q_OBJECT
public:
    struct Descriptor {
        QString title;
        QString caption;                 // the text of StaticText1
        QImage (*picture)();             // drawn by Canvas2
        QString (ThePrefsStruct::*phrase)(int) const;
        void (ThePrefsStruct::*setPhrase)(int, const QString &);
        int32_t ThePrefsStruct::*count;  // slots in use
        std::array<QString, 25> GameState::*defaults;
    };
    static const Descriptor &winning();
    static const Descriptor &losing();

    // The most phrases a list holds, and the most UTF-8 bytes of a phrase (a record slot).
    static constexpr int kMaxPhrases = 50;
    static constexpr int kMaxPhraseBytes = 50;

    PhraseEditor(Window1 &window, const Descriptor &descriptor);

    // --- The controls, in the order they are created (also the tab order) ---
    OwnerDrawnCanvas *Canvas1 = nullptr;
    OwnerDrawnCanvas *Canvas2 = nullptr;
    QLabel *StaticText1 = nullptr;
    QLabel *StaticText2 = nullptr;
    QLineEdit *NewPhraseText = nullptr;
    QPushButton *AddButton = nullptr;
    QListWidget *PhraseListBox = nullptr;
    QPushButton *SpeakButton = nullptr;
    QPushButton *DeleteButton = nullptr;
    QPushButton *DeleteAllButton = nullptr;
    QPushButton *RestoreButton = nullptr;
    QPushButton *SaveButton = nullptr;
    QPushButton *CancelButton = nullptr;

    // --- Handlers ---
    void Canvas1_Paint(QPainter &g, QSize size);
    void Canvas2_Paint(QPainter &g, QSize size);
    void NewPhraseText_TextChange();
    void AddButton_Action();
    void PhraseListBox_Open();
    void PhraseListBox_Change();
    void SpeakButton_Action();
    void DeleteButton_Action();
    void DeleteAllButton_Action();
    void RestoreButton_Action();
    void SaveButton_Action();
    void CancelButton_Action();
    // Enables the buttons from the selection, the number of rows and the field's text
    // (updatewinphrasecontrols or updatelosephrasecontrols, by the list edited).
    void updatephrasecontrols();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void CreateControls();
    // The one selected row, or -1.
    int selectedRow() const;
    void selectRow(int row);

    Window1 &m_window;
    const Descriptor &m_descriptor;
};
