#pragma once
// The Edit menu's six entries (Undo, Cut, Copy, Paste, Delete, Select All) act on a text field:
// a one-line field or a text area. Each entry is enabled only for what that field allows at the
// moment: a read-only field copies and selects but has no Undo, Cut, Paste or Delete, nothing is
// copied or cut without a selection, and with no text field every entry is disabled.

class MenuBar1;
class QWidget;

namespace menus {

enum class EditCommand { Undo, Cut, Copy, Paste, Delete, SelectAll };

// Whether the field can carry out the command now; false for anything that is no text field.
bool canEdit(const QWidget *field, EditCommand command);
// Carries out the command on the field when it can; does nothing otherwise.
void edit(QWidget *field, EditCommand command);
// Enables each of the six entries of the menu bar by canEdit for the field (nullptr: none).
void enableEditEntries(MenuBar1 &menus, const QWidget *field);

} // namespace menus
