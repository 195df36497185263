#include "dialogs/PrefWindow.h"

#include "app/PrefsFile.h"
#include "assets/Assets.h"
#include "dialogs/DialogControls.h"
#include "dialogs/OwnerDrawnCanvas.h"
#include "game/Window1.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

using namespace dialogs;

namespace {

// A pop-up row for a stored value: the value's own row, or the setting's default row for a
// value that no row shows (so Save never writes a value the record would refuse).
int rowFor(qint64 value, qint64 firstValue, int rows, qint64 defaultValue)
{
    const qint64 row = value - firstValue;
    if (row >= 0 && row < rows)
        return int(row);
    return int(defaultValue - firstValue);
}

uint8_t storedFlag(const QCheckBox *box) { return box->checkState() == Qt::Checked ? 1 : 0; }

// The dialog's right margin and the least room between two controls side by side.
constexpr int kRightEdge = 580;
constexpr int kGap = 6;

// A text's width in a control's font, to the next whole pixel.
int textWidth(const QWidget *control, const QString &text)
{
    return int(std::ceil(QFontMetricsF(control->font()).horizontalAdvance(text)));
}

} // namespace

PrefWindow::PrefWindow(Window1 &window) : QDialog(&window), m_window(window)
{
    setUpDialogWindow(*this, QStringLiteral("Preferences Dialog"), QSize(600, 400));
    CreateControls();

    SoundCheckBox_Open();
    StretchCheckBox_Open();
    ClearInfoCheckBox_Open();
    WordFlashesPopUpMenu_Open();
    HintPopupMenu_Open();
    TimerPopUpMenu_Open();
    SpellWordGameWonCheckBox_Open();
    SpeakWordGameWonCheckBox_Open();
    SpeakPhraseGameWonCheckBox_Open();
    SpellWordGameLostCheckBox_Open();
    SpeakWordGameLostCheckBox_Open();
    SpeakPhraseGameLostCheckBox_Open();
    SpeakGameStateCheckBox_Open();
    SpeakInfoCheckBox_Open();
}

void PrefWindow::CreateControls()
{
    PushButton1 = addButton(this, "PushButton1", QStringLiteral("Cancel"), {420, 335, 160, 20});
    PushButton2 = addButton(this, "PushButton2", QStringLiteral("Save"), {420, 303, 160, 20});
    PushButton2->setAutoDefault(true);
    PushButton2->setDefault(true);
    StaticText1 = addLabel(this, "StaticText1", QStringLiteral("Miscellaneous Preferences"), {92, 14, 188, 23});
    Canvas1 = new OwnerDrawnCanvas(QStringLiteral("Canvas1"), this,
                                   [this](QPainter &g, QSize size) { Canvas1_Paint(g, size); });
    Canvas1->setGeometry(20, 14, 60, 60);
    StaticText2 = addLabel(this, "StaticText2", QStringLiteral("Speech Preferences"), {292, 15, 254, 20});
    SoundCheckBox = addCheckBox(this, "SoundCheckBox", QStringLiteral("Enable Sound Effects"), {92, 47, 180, 20});
    StretchCheckBox = addCheckBox(this, "StretchCheckBox", QStringLiteral("Stretch Photos"), {20, 79, 252, 20});
    ClearInfoCheckBox =
        addCheckBox(this, "ClearInfoCheckBox", QStringLiteral("Clear Info on New Game"), {20, 111, 252, 20});
    StaticText3 = addLabel(this, "StaticText3", QStringLiteral("Word Flashes:"), {20, 143, 100, 20});
    StaticText4 = addLabel(this, "StaticText4", QStringLiteral("Hints (if available):"), {20, 176, 128, 20});
    StaticText5 = addLabel(this, "StaticText5", QStringLiteral("Guess Letter Timer:"), {20, 208, 130, 20});
    WordFlashesPopUpMenu = addPopup(this, "WordFlashesPopUpMenu", {"1", "2", "3", "4", "5"}, {162, 144, 110, 20});
    HintPopupMenu = addPopup(this, "HintPopupMenu", {"Never", "Always", "As Last Chance Only"}, {162, 175, 110, 20});
    TimerPopUpMenu =
        addPopup(this, "TimerPopUpMenu", {"Off", "5 Seconds", "10 Seconds", "20 Seconds"}, {162, 207, 110, 20});
    SpellWordGameWonCheckBox = addCheckBox(this, "SpellWordGameWonCheckBox",
                                           QStringLiteral("Spell the word when a game is won"), {292, 47, 288, 20});
    SpeakWordGameWonCheckBox = addCheckBox(this, "SpeakWordGameWonCheckBox",
                                           QStringLiteral("Speak the word when a game is won"), {292, 79, 288, 20});
    SpeakPhraseGameWonCheckBox = addCheckBox(this, "SpeakPhraseGameWonCheckBox",
                                             QStringLiteral("Speak a phrase when game is won"), {292, 111, 288, 20});
    SpellWordGameLostCheckBox = addCheckBox(this, "SpellWordGameLostCheckBox",
                                            QStringLiteral("Spell the word when a game is lost"), {292, 143, 288, 20});
    SpeakWordGameLostCheckBox = addCheckBox(this, "SpeakWordGameLostCheckBox",
                                            QStringLiteral("Speak the word when a game is lost"), {292, 176, 288, 20});
    SpeakPhraseGameLostCheckBox = addCheckBox(
        this, "SpeakPhraseGameLostCheckBox", QStringLiteral("Speak a phrase when a game is lost"), {292, 207, 288, 20});
    SpeakGameStateCheckBox = addCheckBox(this, "SpeakGameStateCheckBox",
                                         QStringLiteral("Speak game state when first run"), {292, 239, 288, 20});
    SpeakInfoCheckBox =
        addCheckBox(this, "SpeakInfoCheckBox", QStringLiteral("Speak info after each game"), {292, 271, 288, 20});

    fitPopupColumn();

    const QList<QWidget *> focusOrder{PushButton1,
                                      PushButton2,
                                      SoundCheckBox,
                                      StretchCheckBox,
                                      ClearInfoCheckBox,
                                      WordFlashesPopUpMenu,
                                      HintPopupMenu,
                                      TimerPopUpMenu,
                                      SpellWordGameWonCheckBox,
                                      SpeakWordGameWonCheckBox,
                                      SpeakPhraseGameWonCheckBox,
                                      SpellWordGameLostCheckBox,
                                      SpeakWordGameLostCheckBox,
                                      SpeakPhraseGameLostCheckBox,
                                      SpeakGameStateCheckBox,
                                      SpeakInfoCheckBox};
    for (qsizetype i = 1; i < focusOrder.size(); ++i)
        setTabOrder(focusOrder[i - 1], focusOrder[i]);

    connect(PushButton1, &QPushButton::clicked, this, [this] { PushButton1_Action(); });
    connect(PushButton2, &QPushButton::clicked, this, [this] { PushButton2_Action(); });
}

// The pop-up menus show every row whole in the dialog's font, which is the system's and may be
// larger than the layout's places were drawn for. The three grow together, as little as their
// longest row needs: to the right up to just short of the speech column, then to the left up to
// just short of their labels' texts (the labels narrowed to match), and last the speech column
// moves right as far as its texts still show whole inside the dialog. A font too large for all of
// that ends the longest rows with "…".
void PrefWindow::fitPopupColumn()
{
    const QList<PopupMenu *> popups{WordFlashesPopUpMenu, HintPopupMenu, TimerPopUpMenu};
    const QList<QLabel *> labels{StaticText3, StaticText4, StaticText5};
    const QList<QWidget *> speechColumn{StaticText2,
                                        SpellWordGameWonCheckBox,
                                        SpeakWordGameWonCheckBox,
                                        SpeakPhraseGameWonCheckBox,
                                        SpellWordGameLostCheckBox,
                                        SpeakWordGameLostCheckBox,
                                        SpeakPhraseGameLostCheckBox,
                                        SpeakGameStateCheckBox,
                                        SpeakInfoCheckBox};

    int left = popups.first()->x();
    int width = popups.first()->width();
    int needed = width;
    for (const PopupMenu *popup : popups) {
        const int frame = popup->width() - popup->textRoom();
        for (int i = 0; i < popup->count(); ++i)
            needed = std::max(needed, frame + textWidth(popup, popup->itemText(i)));
    }
    if (needed <= width)
        return;

    int speechLeft = speechColumn.first()->x();
    for (const QWidget *control : speechColumn)
        speechLeft = std::min(speechLeft, control->x());

    // Rightwards into the free room before the speech column.
    width = std::min(needed, speechLeft - kGap - left);
    int missing = needed - width;

    // Leftwards, up to the labels' texts.
    if (missing > 0) {
        int labelsEnd = 0;
        for (const QLabel *label : labels)
            labelsEnd = std::max(labelsEnd, label->x() + textWidth(label, label->text()));
        const int step = std::clamp(left - (labelsEnd + kGap), 0, missing);
        left -= step;
        width += step;
        missing -= step;
        for (QLabel *label : labels)
            if (label->geometry().right() >= left - kGap + 1)
                label->resize(left - kGap - label->x(), label->height());
    }

    // The speech column to the right, as far as its texts allow.
    if (missing > 0) {
        int room = missing;
        for (const QWidget *control : speechColumn) {
            const auto *label = qobject_cast<const QLabel *>(control);
            const int shown = label ? textWidth(label, label->text()) : control->sizeHint().width();
            room = std::min(room, kRightEdge - control->x() - shown);
        }
        const int step = std::max(room, 0);
        for (QWidget *control : speechColumn) {
            const int x = control->x() + step;
            control->setGeometry(x, control->y(), std::min(control->width(), kRightEdge - x), control->height());
        }
        width += step;
    }

    for (PopupMenu *popup : popups)
        popup->setGeometry(left, popup->y(), width, popup->height());
}

void PrefWindow::keyPressEvent(QKeyEvent *event)
{
    if (!pressCancelOnEscape(event, PushButton1))
        QDialog::keyPressEvent(event);
}

// Cancel: nothing is stored.
void PrefWindow::PushButton1_Action() { reject(); }

// Save: the settings into the record, the time limit and the timer picture, the file, the
// three areas that show these settings, and the dialog closes.
void PrefWindow::PushButton2_Action()
{
    ThePrefsStruct &ps = m_window.ps;
    ps.clearinfo = storedFlag(ClearInfoCheckBox);
    ps.soundon = storedFlag(SoundCheckBox);
    ps.speakgamestate = storedFlag(SpeakGameStateCheckBox);
    ps.speakinfo = storedFlag(SpeakInfoCheckBox);
    ps.speakphraselost = storedFlag(SpeakPhraseGameLostCheckBox);
    ps.speakphrasewon = storedFlag(SpeakPhraseGameWonCheckBox);
    ps.speakwordlost = storedFlag(SpeakWordGameLostCheckBox);
    ps.speakwordwon = storedFlag(SpeakWordGameWonCheckBox);
    ps.spellwordlost = storedFlag(SpellWordGameLostCheckBox);
    ps.spellwordwon = storedFlag(SpellWordGameWonCheckBox);
    ps.stretchphotos = storedFlag(StretchCheckBox);
    ps.hintmode = HintPopupMenu->currentIndex();
    ps.timerchoice = TimerPopUpMenu->currentIndex();
    ps.wordflashes = WordFlashesPopUpMenu->currentIndex() + 1;

    switch (ps.timerchoice) {
    case 1: m_window.thetimelimit = 5; break;
    case 2: m_window.thetimelimit = 10; break;
    case 3: m_window.thetimelimit = 20; break;
    default: m_window.thetimelimit = 0; break;
    }
    m_window.gTimerPict = ps.timerchoice == 0 ? assets::TimerRed() : assets::TimerYellow();

    // Saved by a thread of its own; a save that cannot create the file beeps; the settings hold for the rest of the run
    // and reach the file at the next save.
    savetheprefsSoon(m_window, m_window.platform());

    m_window.repaintNow(Area::MessageArea);
    m_window.repaintNow(Area::TimerArea);
    m_window.repaintNow(Area::CatPictArea);
    accept();
}

// The picture at its natural size in the canvas's top-left corner.
void PrefWindow::Canvas1_Paint(QPainter &g, QSize)
{
    const QImage picture = assets::pref120();
    if (!picture.isNull())
        g.drawImage(QPoint(0, 0), picture);
}

void PrefWindow::SoundCheckBox_Open() { SoundCheckBox->setChecked(m_window.ps.soundon != 0); }
void PrefWindow::StretchCheckBox_Open() { StretchCheckBox->setChecked(m_window.ps.stretchphotos != 0); }
void PrefWindow::ClearInfoCheckBox_Open() { ClearInfoCheckBox->setChecked(m_window.ps.clearinfo != 0); }

void PrefWindow::WordFlashesPopUpMenu_Open()
{
    WordFlashesPopUpMenu->setCurrentIndex(rowFor(m_window.ps.wordflashes, 1, WordFlashesPopUpMenu->count(), 3));
}

void PrefWindow::HintPopupMenu_Open()
{
    HintPopupMenu->setCurrentIndex(rowFor(m_window.ps.hintmode, 0, HintPopupMenu->count(), 0));
}

void PrefWindow::TimerPopUpMenu_Open()
{
    TimerPopUpMenu->setCurrentIndex(rowFor(m_window.ps.timerchoice, 0, TimerPopUpMenu->count(), 0));
}

void PrefWindow::SpellWordGameWonCheckBox_Open() { SpellWordGameWonCheckBox->setChecked(m_window.ps.spellwordwon != 0); }
void PrefWindow::SpeakWordGameWonCheckBox_Open() { SpeakWordGameWonCheckBox->setChecked(m_window.ps.speakwordwon != 0); }

void PrefWindow::SpeakPhraseGameWonCheckBox_Open()
{
    SpeakPhraseGameWonCheckBox->setChecked(m_window.ps.speakphrasewon != 0);
}

void PrefWindow::SpellWordGameLostCheckBox_Open()
{
    SpellWordGameLostCheckBox->setChecked(m_window.ps.spellwordlost != 0);
}

void PrefWindow::SpeakWordGameLostCheckBox_Open()
{
    SpeakWordGameLostCheckBox->setChecked(m_window.ps.speakwordlost != 0);
}

void PrefWindow::SpeakPhraseGameLostCheckBox_Open()
{
    SpeakPhraseGameLostCheckBox->setChecked(m_window.ps.speakphraselost != 0);
}

void PrefWindow::SpeakGameStateCheckBox_Open() { SpeakGameStateCheckBox->setChecked(m_window.ps.speakgamestate != 0); }
void PrefWindow::SpeakInfoCheckBox_Open() { SpeakInfoCheckBox->setChecked(m_window.ps.speakinfo != 0); }
