#pragma once
// An editable combo box whose choice comes from its list only. Qt's own editable combo box adds
// the typed text to the list on Enter and reports it as the operator's choice, and chooses an
// item whose text matches the typed one (in any letter case) whenever the box loses the focus.
// The windows take the item chosen, never the edit text (which holds a prompt such as
// "选择肥料名称" until a choice is made), so here:
//
//   - a typed text is never added to the list;
//   - Enter on a text that is exactly an item's text chooses that item, as choosing it from the
//     list does (activated(index), textActivated(text)); on any other text, a prompt among
//     them, Enter chooses nothing;
//   - leaving the box chooses nothing.
//
// The drop-down list and the arrow keys choose as before. The form loader applies this to every
// editable combo box of every form; a box made editable later needs it again (not the grid's
// editable drop-down cells, whose typed text is the new value: grid_edit_delegate.h):
//
//   combo->setEditable(true);
//   choose_from_list_only(combo);

class QComboBox;

namespace korvelin {

// Does nothing to a combo box that is not editable.
void choose_from_list_only(QComboBox* combo);

}  // namespace korvelin
