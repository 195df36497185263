/*
 * Edits one phrase list as a working copy of rows in a list widget, and writes it back to the
 * record only on Save. The descriptor picked by winning() or losing() supplies the title, caption,
 * picture, the record's getter and setter of a slot, its count field and the default phrases, so
 * one code path serves both lists. The constructor builds the controls and then fills the rows
 * from the record. Each change of text, selection or rows ends in updatephrasecontrols, which
 * enables the buttons. Cancel and Escape discard the working copy.
 */
#include "dialogs/PhraseEditor.h"

#include "app/PrefsFile.h"
#include "assets/Assets.h"
#include "dialogs/DialogControls.h"
#include "dialogs/OwnerDrawnCanvas.h"
#include "game/Window1.h"

#include <QListWidget>
#include <algorithm>
#include <QValidator>

using namespace dialogs;

namespace {

// A phrase must fit its record slot: at most 50 bytes of UTF-8. Input that would pass it is cut
// before the cursor (where it was typed or pasted) at a whole character, as the field's limit of
// 50 characters cuts a paste.
class PhraseBytesValidator : public QValidator {
public:
    using QValidator::QValidator;

    // Example: 49 bytes in the field and an "é" typed at the end gives 51 bytes. One UTF-16 unit
    // before the cursor is removed, which leaves 49 bytes, so the input is Acceptable. A surrogate
    // pair is removed as a whole, so a character outside the BMP is never split.
    State validate(QString &input, int &pos) const override
    {
        while (input.toUtf8().size() > PhraseEditor::kMaxPhraseBytes && pos > 0) {
            const int n = (pos >= 2 && input.at(pos - 1).isLowSurrogate() && input.at(pos - 2).isHighSurrogate()) ? 2 : 1;
            input.remove(pos - n, n);
            pos -= n;
        }
        // If the cursor reaches the start while the text is still too long, the edit is refused as
        // Invalid.
        return input.toUtf8().size() <= PhraseEditor::kMaxPhraseBytes ? Acceptable : Invalid;
    }
};

// The phrase list: one selected row at most, and once a row is selected the player can move the
// selection but not clear it (the program still can).
class PhraseList : public QListWidget {
public:
    using QListWidget::QListWidget;

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex &index, const QEvent *event) const override
    {
        // A click below the last row gives an invalid index; NoUpdate keeps the current selection
        // instead of clearing it.
        if (!index.isValid())
            return QItemSelectionModel::NoUpdate;
        const QItemSelectionModel::SelectionFlags flags = QListWidget::selectionCommand(index, event);
        // A Ctrl-click sends Toggle or Deselect. On the selected row it changes nothing; on
        // another row it moves the single selection there.
        if (flags & (QItemSelectionModel::Deselect | QItemSelectionModel::Toggle))
            return selectionModel()->isSelected(index) ? QItemSelectionModel::NoUpdate
                                                        : QItemSelectionModel::ClearAndSelect;
        return flags;
    }
};

} // namespace

const PhraseEditor::Descriptor &PhraseEditor::winning()
{
    // The descriptor is a function-local static built on the first call. The editor keeps only a
    // reference to it in m_descriptor, so it must outlive every dialog.
    static const Descriptor d{QStringLiteral("Edit Winning Phrases Dialog"),
                              QStringLiteral("Winning Phrases are randomly chosen and spoken when a game is won."),
                              &assets::GoodOnes29,
                              &ThePrefsStruct::winphrases,
                              &ThePrefsStruct::setWinphrases,
                              &ThePrefsStruct::numwinphrases,
                              &GameState::defgoodones};
    return d;
}

const PhraseEditor::Descriptor &PhraseEditor::losing()
{
    static const Descriptor d{QStringLiteral("Edit Losing Phrases Dialog"),
                              QStringLiteral("Losing Phrases are randomly chosen and spoken when a game is lost."),
                              &assets::BadOnes29,
                              &ThePrefsStruct::losephrases,
                              &ThePrefsStruct::setLosephrases,
                              &ThePrefsStruct::numlosephrases,
                              &GameState::defbadones};
    return d;
}

PhraseEditor::PhraseEditor(Window1 &window, const Descriptor &descriptor)
    : QDialog(&window), m_window(window), m_descriptor(descriptor)
{
    setUpDialogWindow(*this, descriptor.title, QSize(600, 400), true);
    // Must come before PhraseListBox_Open, which fills and selects rows in the widget created
    // here.
    CreateControls();
    PhraseListBox_Open();
}

void PhraseEditor::CreateControls()
{
    Canvas1 = new OwnerDrawnCanvas(QStringLiteral("Canvas1"), this,
                                   [this](QPainter &g, QSize size) { Canvas1_Paint(g, size); });
    Canvas1->setGeometry(20, 14, 32, 32);
    Canvas2 = new OwnerDrawnCanvas(QStringLiteral("Canvas2"), this,
                                   [this](QPainter &g, QSize size) { Canvas2_Paint(g, size); });
    Canvas2->setGeometry(64, 17, 29, 29);
    StaticText1 = addLabel(this, "StaticText1", m_descriptor.caption, {105, 14, 475, 20}, Qt::AlignCenter);
    StaticText2 = addLabel(this, "StaticText2", QStringLiteral("Enter Phrase:"), {20, 58, 100, 20});
    // The field caps the phrase at 50 characters, and the validator then caps its UTF-8 bytes.
    // Either limit can cut a paste.
    NewPhraseText = addField(this, "NewPhraseText", kMaxPhraseBytes, {132, 56, 336, 22});
    NewPhraseText->setValidator(new PhraseBytesValidator(NewPhraseText));
    AddButton = addButton(this, "AddButton", QStringLiteral("Add"), {480, 58, 80, 20});
    AddButton->setAutoDefault(true);
    // As the default button, Add is the target of Return typed in the phrase field.
    AddButton->setDefault(true);

    PhraseListBox = new PhraseList(this);
    PhraseListBox->setObjectName(QStringLiteral("PhraseListBox"));
    PhraseListBox->setGeometry(20, 90, 370, 290);
    PhraseListBox->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    PhraseListBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    PhraseListBox->setDragDropMode(QAbstractItemView::NoDragDrop);
    PhraseListBox->setEditTriggers(QAbstractItemView::NoEditTriggers);
    PhraseListBox->setTextElideMode(Qt::ElideRight);

    SpeakButton = addButton(this, "SpeakButton", QStringLiteral("Speak the phrase"), {402, 90, 178, 20});
    DeleteButton = addButton(this, "DeleteButton", QStringLiteral("Delete the phrase"), {402, 122, 178, 20});
    DeleteAllButton = addButton(this, "DeleteAllButton", QStringLiteral("Delete all phrases"), {402, 154, 178, 20});
    RestoreButton = addButton(this, "RestoreButton", QStringLiteral("Restore Default Phrases"), {402, 186, 178, 20});
    SaveButton = addButton(this, "SaveButton", QStringLiteral("Save"), {500, 322, 80, 20});
    CancelButton = addButton(this, "CancelButton", QStringLiteral("Cancel"), {500, 354, 80, 20});

    const QList<QWidget *> focusOrder{NewPhraseText, AddButton,       PhraseListBox, SpeakButton, DeleteButton,
                                      DeleteAllButton, RestoreButton, SaveButton,    CancelButton};
    // Chains each control to the next, giving a tab order from the field to Cancel.
    for (qsizetype i = 1; i < focusOrder.size(); ++i)
        setTabOrder(focusOrder[i - 1], focusOrder[i]);
    NewPhraseText->setFocus();

    connect(NewPhraseText, &QLineEdit::textChanged, this, [this] { NewPhraseText_TextChange(); });
    connect(PhraseListBox, &QListWidget::itemSelectionChanged, this, [this] { PhraseListBox_Change(); });
    connect(AddButton, &QPushButton::clicked, this, [this] { AddButton_Action(); });
    connect(SpeakButton, &QPushButton::clicked, this, [this] { SpeakButton_Action(); });
    connect(DeleteButton, &QPushButton::clicked, this, [this] { DeleteButton_Action(); });
    connect(DeleteAllButton, &QPushButton::clicked, this, [this] { DeleteAllButton_Action(); });
    connect(RestoreButton, &QPushButton::clicked, this, [this] { RestoreButton_Action(); });
    connect(SaveButton, &QPushButton::clicked, this, [this] { SaveButton_Action(); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButton_Action(); });
}

void PhraseEditor::keyPressEvent(QKeyEvent *event)
{
    if (!pressCancelOnEscape(event, CancelButton))
        QDialog::keyPressEvent(event);
}

void PhraseEditor::Canvas1_Paint(QPainter &g, QSize)
{
    // The picture is drawn at its natural size in the top-left corner, and a null picture leaves
    // the canvas unpainted.
    const QImage picture = assets::QG32();
    if (!picture.isNull())
        g.drawImage(QPoint(0, 0), picture);
}

void PhraseEditor::Canvas2_Paint(QPainter &g, QSize)
{
    const QImage picture = m_descriptor.picture();
    if (!picture.isNull())
        g.drawImage(QPoint(0, 0), picture);
}

int PhraseEditor::selectedRow() const
{
    const QList<QListWidgetItem *> selected = PhraseListBox->selectedItems();
    // Returns -1 when no row or more than one row is selected.
    return selected.size() == 1 ? PhraseListBox->row(selected.front()) : -1;
}

void PhraseEditor::selectRow(int row)
{
    // ClearAndSelect makes the row both current and the only selected row.
    PhraseListBox->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
}

void PhraseEditor::PhraseListBox_Open()
{
    PhraseListBox->setSelectionMode(QAbstractItemView::SingleSelection);
    PhraseListBox->clear();
    const ThePrefsStruct &ps = m_window.ps;
    // The stored count is clamped to 0..50, so a negative or oversized value never reads slots
    // beyond the list.
    const int inUse = std::clamp(int(ps.*m_descriptor.count), 0, kMaxPhrases);
    for (int i = 0; i < inUse; ++i)
        PhraseListBox->addItem((ps.*m_descriptor.phrase)(i));
    // An empty list leaves nothing selected, and the selection-dependent buttons stay disabled.
    if (PhraseListBox->count() > 0)
        selectRow(0);
    updatephrasecontrols();
}

void PhraseEditor::PhraseListBox_Change() { updatephrasecontrols(); }

void PhraseEditor::NewPhraseText_TextChange() { updatephrasecontrols(); }

void PhraseEditor::updatephrasecontrols()
{
    const bool oneSelected = selectedRow() >= 0;
    DeleteButton->setEnabled(oneSelected);
    SpeakButton->setEnabled(oneSelected);
    DeleteAllButton->setEnabled(oneSelected);
    // Add needs room below 50 rows and a non-empty field. Save needs at least one row, so a list
    // is never saved empty.
    AddButton->setEnabled(PhraseListBox->count() < kMaxPhrases && !NewPhraseText->text().isEmpty());
    SaveButton->setEnabled(PhraseListBox->count() >= 1);
}

void PhraseEditor::AddButton_Action()
{
    // Return reaches a disabled default button too: the limits hold whatever presses it.
    if (PhraseListBox->count() >= kMaxPhrases || NewPhraseText->text().isEmpty())
        return;
    // The new row is appended, selected alone and scrolled into view. The field keeps its text, so
    // the same phrase can be added again.
    PhraseListBox->clearSelection();
    PhraseListBox->addItem(NewPhraseText->text());
    selectRow(PhraseListBox->count() - 1);
    PhraseListBox->scrollToBottom();
    updatephrasecontrols();
}

void PhraseEditor::SpeakButton_Action()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    // Spoken whatever the sound setting: the player asked to hear it.
    m_window.platform().speech.say(PhraseListBox->item(row)->text());
}

void PhraseEditor::DeleteButton_Action()
{
    const int row = selectedRow();
    if (row >= 0) {
        // takeItem hands the row over to the caller, which deletes it.
        delete PhraseListBox->takeItem(row);
        const int rows = PhraseListBox->count();
        // Example: with 5 rows, deleting row 4 selects min(4, 3) = 3, the new last row. Deleting
        // row 1 selects row 1, the former row 2.
        if (rows > 0)
            selectRow(std::min(row, rows - 1));
    }
    updatephrasecontrols();
}

void PhraseEditor::DeleteAllButton_Action()
{
    // Leaves no rows and no selection, which disables Save until a row is added or the defaults
    // are restored.
    PhraseListBox->clear();
    updatephrasecontrols();
}

void PhraseEditor::RestoreButton_Action()
{
    PhraseListBox->clear();
    // Replaces the rows with the 25 default phrases held by the main window's state, so row 0
    // always exists to select.
    for (const QString &phrase : m_window.*m_descriptor.defaults)
        PhraseListBox->addItem(phrase);
    selectRow(0);
    updatephrasecontrols();
}

void PhraseEditor::SaveButton_Action()
{
    const int n = PhraseListBox->count();
    if (n >= 1) {
        ThePrefsStruct &ps = m_window.ps;
        // Every one of the 50 slots is blanked first, so slots beyond n do not keep phrases from
        // an earlier, longer list.
        for (int i = 0; i < kMaxPhrases; ++i)
            (ps.*m_descriptor.setPhrase)(i, QString());
        for (int i = 0; i < n; ++i)
            (ps.*m_descriptor.setPhrase)(i, PhraseListBox->item(i)->text());
        // The count is set after the slots are written, so it covers exactly the rows stored.
        ps.*m_descriptor.count = n;
        // Saved by a thread of its own; a save that cannot create the file beeps; the new list is used all the same and
        // reaches the file at the next save.
        savetheprefsSoon(m_window, m_window.platform());
    }
    // With no rows, the record is left as it was and the dialog still closes.
    accept();
}

// The working rows are dropped and the record is unchanged.
void PhraseEditor::CancelButton_Action() { reject(); }
