#pragma once
// The Enter Word dialog: one player types the word or phrase another is to guess, with an
// optional information text, hint and picture. OK hands a word that passes the word rules to
// the main window and closes; a refused word puts the placeholder word on the board and keeps
// the dialog open; Cancel (or Escape) hands over the placeholder word; the close box hands over
// nothing.

#include <QDialog>
#include <QImage>

class OwnerDrawnCanvas;
class QLabel;
class QLineEdit;
class QPushButton;
class Window1;

class NewWordWindow : public QDialog {
    Q_OBJECT
public:
    explicit NewWordWindow(Window1 &window);

    // The word the main window plays after a refused entry or Cancel.
    static const QString kPlaceholderWord;
    // The chooser's caption and the picture files it offers.
    static const QString kChooserCaption;
    static const QString kChooserFilter;
    // What the preview says while a chosen picture is being decoded.
    static const QString kReadingPictureMessage;

    // The picture choice, handed over by OK: whether a picture is chosen, and the file chosen
    // last (clearing the choice keeps it).
    bool tempEnterPictureFlag = false;
    QString tempEnterPictureFileItem;
    // The picture the preview shows; it stays while a newly chosen one is being decoded, with the
    // words that it is being read across it.
    QImage previewShown;

    // --- The controls, in the order they are created ---
    QLabel *StaticText1 = nullptr;
    QLineEdit *WordTextField = nullptr;
    QPushButton *CopyTopToButtomButton = nullptr;
    QLabel *StaticText2 = nullptr;
    QLineEdit *InfoTextField = nullptr;
    QLabel *StaticText3 = nullptr;
    QLineEdit *HintTextField = nullptr;
    QPushButton *OKButton = nullptr;
    QPushButton *CancelButton = nullptr;
    OwnerDrawnCanvas *PictureCanvas = nullptr;
    QLabel *StaticText4 = nullptr;
    QPushButton *ChoosePictureButton = nullptr;
    QPushButton *ClearPictureButton = nullptr;

    // --- Handlers ---
    void CopyTopToButtomButton_Action();
    void OKButton_Action();
    void CancelButton_Action();
    void PictureCanvas_Paint(QPainter &g, QSize size);
    void PictureCanvas_Open();
    void ChoosePictureButton_Action();
    void ClearPictureButton_Action();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void CreateControls();
    // Across the middle of the preview: the picture is being read.
    void drawReadingSign(QPainter &g, QSize size);
    // The placeholder word on the board, without information text, hint or picture.
    void handOverPlaceholder();

    Window1 &m_window;
};
