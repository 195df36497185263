#include "dialogs/NewWordWindow.h"

#include "board/AreaContents.h"
#include "board/Painters.h"
#include "dialogs/DialogControls.h"
#include "dialogs/OwnerDrawnCanvas.h"
#include "game/Window1.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QPointer>

using namespace dialogs;

const QString NewWordWindow::kPlaceholderWord = QStringLiteral("ENTER YOUR OWN WORD OR PHRASE OR END UP WITH THIS");
const QString NewWordWindow::kChooserCaption = QStringLiteral("Choose Picture");
// The chooser matches the patterns in any case: "IMG.JPG" is offered too.
const QString NewWordWindow::kChooserFilter = QStringLiteral("JPEG pictures (*.jpg *.jpeg)");
const QString NewWordWindow::kReadingPictureMessage = QStringLiteral("Reading the picture...");

NewWordWindow::NewWordWindow(Window1 &window) : QDialog(&window), m_window(window)
{
    setUpDialogWindow(*this, QStringLiteral("Enter Word Dialog"), QSize(600, 500));
    CreateControls();
    PictureCanvas_Open();
}

void NewWordWindow::CreateControls()
{
    StaticText1 = addLabel(this, "StaticText1",
                           QStringLiteral("Enter a word, or short phrase, to be guessed (52 character max.)..."),
                           {20, 14, 560, 20});
    WordTextField = addField(this, "WordTextField", 52, {20, 46, 560, 22});
    CopyTopToButtomButton = addButton(this, "CopyTopToButtomButton",
                                      QStringLiteral("Copy Word Text Above to Info Text Below"), {20, 80, 338, 20});
    StaticText2 = addLabel(this, "StaticText2",
                           QStringLiteral("Optionally, enter information about the above word or phrase..."),
                           {20, 112, 560, 20});
    InfoTextField = addField(this, "InfoTextField", 255, {20, 144, 560, 22});
    StaticText3 = addLabel(this, "StaticText3",
                           QStringLiteral("Optionally, enter a hint to help someone guess the above word or phrase..."),
                           {20, 178, 560, 20});
    HintTextField = addField(this, "HintTextField", 100, {20, 210, 560, 22});
    OKButton = addButton(this, "OKButton", QStringLiteral("OK"), {500, 428, 80, 20});
    OKButton->setAutoDefault(true);
    OKButton->setDefault(true);
    CancelButton = addButton(this, "CancelButton", QStringLiteral("Cancel"), {500, 460, 80, 20});
    PictureCanvas = new OwnerDrawnCanvas(QStringLiteral("PictureCanvas"), this,
                                         [this](QPainter &g, QSize size) { PictureCanvas_Paint(g, size); });
    PictureCanvas->setAttribute(Qt::WA_OpaquePaintEvent);  // every paint covers the whole canvas
    PictureCanvas->setGeometry(332, 276, 248, 140);
    StaticText4 = addLabel(this, "StaticText4",
                           QStringLiteral("Optionally, choose a picture associated with the word or phrase entered above..."),
                           {20, 244, 560, 20});
    ChoosePictureButton = addButton(this, "ChoosePictureButton", QStringLiteral("Choose Picture..."), {20, 276, 144, 20});
    ClearPictureButton = addButton(this, "ClearPictureButton", QStringLiteral("Clear Picture..."), {176, 276, 144, 20});

    const QList<QWidget *> focusOrder{WordTextField, CopyTopToButtomButton, InfoTextField,       HintTextField,
                                      OKButton,      CancelButton,          ChoosePictureButton, ClearPictureButton};
    for (qsizetype i = 1; i < focusOrder.size(); ++i)
        setTabOrder(focusOrder[i - 1], focusOrder[i]);
    WordTextField->setFocus();

    connect(CopyTopToButtomButton, &QPushButton::clicked, this, [this] { CopyTopToButtomButton_Action(); });
    connect(OKButton, &QPushButton::clicked, this, [this] { OKButton_Action(); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButton_Action(); });
    connect(ChoosePictureButton, &QPushButton::clicked, this, [this] { ChoosePictureButton_Action(); });
    connect(ClearPictureButton, &QPushButton::clicked, this, [this] { ClearPictureButton_Action(); });
}

void NewWordWindow::keyPressEvent(QKeyEvent *event)
{
    if (!pressCancelOnEscape(event, CancelButton))
        QDialog::keyPressEvent(event);
}

void NewWordWindow::handOverPlaceholder()
{
    m_window.theword = kPlaceholderWord;
    m_window.thenextinfotext.clear();
    m_window.thenexthinttext.clear();
    m_window.wordlength = kPlaceholderWord.size();
}

void NewWordWindow::OKButton_Action()
{
    const QString word = WordTextField->text();
    // The word rules show the message of the first rule the word breaks.
    if (!m_window.iswordok(word, true)) {
        handOverPlaceholder();
        m_window.EnterPictureFlag = false;
        m_window.repaintNow(Area::WordArea);
        return;  // the dialog stays open with the entry as it is
    }
    m_window.theword = toCapitals(word);
    m_window.thenextinfotext = InfoTextField->text();
    m_window.thenexthinttext = HintTextField->text();
    m_window.wordlength = word.toUcs4().size();
    m_window.EnterPictureFlag = tempEnterPictureFlag;
    m_window.EnterPictureFileItem = tempEnterPictureFileItem;
    m_window.repaintNow(Area::WordArea);
    accept();
}

void NewWordWindow::CancelButton_Action()
{
    handOverPlaceholder();
    m_window.repaintNow(Area::WordArea);
    m_window.EnterPictureFlag = false;
    reject();
}

void NewWordWindow::CopyTopToButtomButton_Action() { InfoTextField->setText(WordTextField->text()); }

void NewWordWindow::ChoosePictureButton_Action()
{
    const QString path = m_window.platform().files.chooseOpenFile(this, kChooserCaption, kChooserFilter);
    if (path.isEmpty()) {
        tempEnterPictureFlag = false;
        m_window.platform().messages.messageOver(this, QStringLiteral("File Error (GetOpenFolderItem  = Nil)"));
    } else if (QFileInfo(path).isFile()) {
        // Only a regular file (or a link to one) is taken; it is opened when it is drawn.
        tempEnterPictureFlag = true;
        tempEnterPictureFileItem = path;
    } else {
        tempEnterPictureFlag = false;
        m_window.platform().messages.messageOver(this, QStringLiteral("File Error (f.exists = Nil)"));
    }
    PictureCanvas->update();
}

void NewWordWindow::ClearPictureButton_Action()
{
    tempEnterPictureFlag = false;
    PictureCanvas->update();
}

void NewWordWindow::PictureCanvas_Open() { tempEnterPictureFlag = false; }

// A white field in a black frame; a chosen picture stretched over the inside of the frame. A
// file that does not open as a picture leaves the field white. A picture is decoded away from the
// user-interface thread: meanwhile the field shows what it showed before, with the words that it
// is being read across its middle.
void NewWordWindow::PictureCanvas_Paint(QPainter &g, QSize size)
{
    board::fillAndOutline(g, size, m_window.whitecolor, m_window.blackcolor);
    if (!tempEnterPictureFlag) {
        previewShown = QImage();
        return;
    }
    bool pending = false;
    const QPointer<QWidget> canvas = PictureCanvas;
    const board::UserPicture picture = board::openUserPictureInBackground(
        tempEnterPictureFileItem,
        [canvas] {
            if (canvas)
                canvas->update();
        },
        pending);
    if (!pending)
        previewShown = picture.isNull() ? QImage() : picture.image;
    if (!previewShown.isNull())
        board::drawPictureStretched(g, board::insideOutline(size), previewShown);
    if (pending)
        drawReadingSign(g, size);
}

void NewWordWindow::drawReadingSign(QPainter &g, QSize size)
{
    // As the message bar says a large photo folder is being read: its font, black, centred, on a
    // white band that keeps it readable over the picture shown before.
    const QFont font = board::messageBarFont();
    const QFontMetrics metrics(font);
    const QRect inside = board::insideOutline(size);
    const int bandHeight = metrics.height() + 8;
    const QRect band(inside.left(), inside.top() + (inside.height() - bandHeight) / 2, inside.width(), bandHeight);
    g.save();
    g.fillRect(band, m_window.whitecolor);
    g.setFont(font);
    g.setPen(m_window.blackcolor);
    g.drawText(band, Qt::AlignCenter | Qt::TextSingleLine, kReadingPictureMessage);
    g.restore();
}
