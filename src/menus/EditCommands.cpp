/*
 * Decides and carries out the Edit menu's commands on a text widget, chosen by its type through
 * qobject_cast: a QLineEdit, a QTextEdit or a QPlainTextEdit; any other widget, or nullptr, can do
 * nothing. canEdit is the single gate for both paths: edit runs a command only after canEdit
 * allows it, and enableEditEntries sets each entry from the same answers, so an entry is enabled
 * exactly when its command would run on that field at that moment.
 */
#include "menus/EditCommands.h"

#include "menus/MenuBar1.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTextEdit>

namespace menus {

namespace {

bool clipboardHasText()
{
    // A missing clipboard or one with empty text both leave nothing to paste.
    const QClipboard *clipboard = QGuiApplication::clipboard();
    return clipboard && !clipboard->text().isEmpty();
}

bool canEditLine(const QLineEdit &line, EditCommand command)
{
    // Copy and Select All do not need an editable field, so a read-only or disabled field still
    // offers them.
    const bool editable = !line.isReadOnly() && line.isEnabled();
    // A password field never gives its text away.
    const bool shown = line.echoMode() == QLineEdit::Normal;
    switch (command) {
    case EditCommand::Undo: return editable && line.isUndoAvailable();
    case EditCommand::Cut: return editable && shown && line.hasSelectedText();
    case EditCommand::Copy: return shown && line.hasSelectedText();
    // Paste is not held back by the echo mode: a password field still takes pasted text.
    case EditCommand::Paste: return editable && clipboardHasText();
    case EditCommand::Delete: return editable && line.hasSelectedText();
    case EditCommand::SelectAll: return !line.text().isEmpty();
    }
    return false;
}

// QTextEdit and QPlainTextEdit answer the same questions.
template <class TextArea>
bool canEditArea(const TextArea &area, EditCommand command)
{
    // Unlike the one-line field there is no echo mode here, so Copy needs only a selection.
    const bool editable = !area.isReadOnly() && area.isEnabled();
    const bool selection = area.textCursor().hasSelection();
    switch (command) {
    // Both the widget's undo setting and the document's undo stack must allow it.
    case EditCommand::Undo: return editable && area.isUndoRedoEnabled() && area.document()->isUndoAvailable();
    case EditCommand::Cut: return editable && selection;
    case EditCommand::Copy: return selection;
    case EditCommand::Paste: return editable && area.canPaste();
    case EditCommand::Delete: return editable && selection;
    case EditCommand::SelectAll: return !area.document()->isEmpty();
    }
    return false;
}

template <class TextArea>
void editArea(TextArea &area, EditCommand command)
{
    switch (command) {
    case EditCommand::Undo: area.undo(); break;
    case EditCommand::Cut: area.cut(); break;
    case EditCommand::Copy: area.copy(); break;
    case EditCommand::Paste: area.paste(); break;
    case EditCommand::Delete: {
        // The selection is removed through a copy of the cursor, which is then set back so the
        // widget's own cursor takes the collapsed position.
        QTextCursor cursor = area.textCursor();
        cursor.removeSelectedText();
        area.setTextCursor(cursor);
        break;
    }
    case EditCommand::SelectAll: area.selectAll(); break;
    }
}

void editLine(QLineEdit &line, EditCommand command)
{
    switch (command) {
    case EditCommand::Undo: line.undo(); break;
    case EditCommand::Cut: line.cut(); break;
    case EditCommand::Copy: line.copy(); break;
    case EditCommand::Paste: line.paste(); break;
    case EditCommand::Delete: line.del(); break;  // with a selection: the selection
    case EditCommand::SelectAll: line.selectAll(); break;
    }
}

} // namespace

bool canEdit(const QWidget *field, EditCommand command)
{
    // QTextEdit and QPlainTextEdit are separate classes, neither derived from the other, so each
    // needs its own test.
    if (const auto *line = qobject_cast<const QLineEdit *>(field))
        return canEditLine(*line, command);
    if (const auto *text = qobject_cast<const QTextEdit *>(field))
        return canEditArea(*text, command);
    if (const auto *plain = qobject_cast<const QPlainTextEdit *>(field))
        return canEditArea(*plain, command);
    return false;
}

void edit(QWidget *field, EditCommand command)
{
    // Asks again even though the menu entry was enabled by the same test, so a direct call on a
    // field that cannot do the command does nothing.
    if (!canEdit(field, command))
        return;
    if (auto *line = qobject_cast<QLineEdit *>(field))
        editLine(*line, command);
    else if (auto *text = qobject_cast<QTextEdit *>(field))
        editArea(*text, command);
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(field))
        editArea(*plain, command);
}

void enableEditEntries(MenuBar1 &menus, const QWidget *field)
{
    menus.EditUndo->setEnabled(canEdit(field, EditCommand::Undo));
    menus.EditCut->setEnabled(canEdit(field, EditCommand::Cut));
    menus.EditCopy->setEnabled(canEdit(field, EditCommand::Copy));
    menus.EditPaste->setEnabled(canEdit(field, EditCommand::Paste));
    // The Clear entry carries the Delete command.
    menus.EditClear->setEnabled(canEdit(field, EditCommand::Delete));
    menus.EditSelectAll->setEnabled(canEdit(field, EditCommand::SelectAll));
}

} // namespace menus
