#pragma once
// The Preferences dialog: fourteen of the player's settings, loaded from the record when the
// dialog is built and written back only by Save. Cancel, Escape and the close box change nothing.

#include <QDialog>

class OwnerDrawnCanvas;
class QCheckBox;
class QLabel;
class QPushButton;
class Window1;
namespace dialogs { class PopupMenu; }

class PrefWindow : public QDialog {
    Q_OBJECT
public:
    explicit PrefWindow(Window1 &window);

    // --- The controls, in the order they are created ---
    QPushButton *PushButton1 = nullptr;  // Cancel
    QPushButton *PushButton2 = nullptr;  // Save
    QLabel *StaticText1 = nullptr;
    OwnerDrawnCanvas *Canvas1 = nullptr;
    QLabel *StaticText2 = nullptr;
    QCheckBox *SoundCheckBox = nullptr;
    QCheckBox *StretchCheckBox = nullptr;
    QCheckBox *ClearInfoCheckBox = nullptr;
    QLabel *StaticText3 = nullptr;
    QLabel *StaticText4 = nullptr;
    QLabel *StaticText5 = nullptr;
    dialogs::PopupMenu *WordFlashesPopUpMenu = nullptr;
    dialogs::PopupMenu *HintPopupMenu = nullptr;
    dialogs::PopupMenu *TimerPopUpMenu = nullptr;
    QCheckBox *SpellWordGameWonCheckBox = nullptr;
    QCheckBox *SpeakWordGameWonCheckBox = nullptr;
    QCheckBox *SpeakPhraseGameWonCheckBox = nullptr;
    QCheckBox *SpellWordGameLostCheckBox = nullptr;
    QCheckBox *SpeakWordGameLostCheckBox = nullptr;
    QCheckBox *SpeakPhraseGameLostCheckBox = nullptr;
    QCheckBox *SpeakGameStateCheckBox = nullptr;
    QCheckBox *SpeakInfoCheckBox = nullptr;

    // --- Handlers ---
    void PushButton1_Action();  // Cancel
    void PushButton2_Action();  // Save
    void Canvas1_Paint(QPainter &g, QSize size);
    void SoundCheckBox_Open();
    void StretchCheckBox_Open();
    void ClearInfoCheckBox_Open();
    void WordFlashesPopUpMenu_Open();
    void HintPopupMenu_Open();
    void TimerPopUpMenu_Open();
    void SpellWordGameWonCheckBox_Open();
    void SpeakWordGameWonCheckBox_Open();
    void SpeakPhraseGameWonCheckBox_Open();
    void SpellWordGameLostCheckBox_Open();
    void SpeakWordGameLostCheckBox_Open();
    void SpeakPhraseGameLostCheckBox_Open();
    void SpeakGameStateCheckBox_Open();
    void SpeakInfoCheckBox_Open();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void CreateControls();
    // Widens the pop-up menus, and moves the controls beside them, until every row shows whole.
    void fitPopupColumn();

    Window1 &m_window;
};
