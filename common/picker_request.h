#pragma once
// The picker request: which window's combo box a picking dialog offers and sets. The caller
// names its combo box, opens the dialog modally, and reads the combo box when it returns:
//
//   set_picker_request(*this, *combo);
//   open_modal<CropPickerDialog>(this);
//   ... combo->currentIndex() ...
//
//   // in the dialog:
//   if (QComboBox* combo = requested_picker_combo()) ... combo->count(), combo->itemText(i) ...
//
// state().picker holds the two identities as numbers. The dialog finds the combo box again
// among the program's open windows, so a combo box or window that went away is never touched
// (requested_picker_combo() is then nullptr).

class QComboBox;
class QObject;

namespace korvelin {

class Window;

// The number that stands for a window or control in the request.
long long picker_identity(const QObject* object);

// picker_window := window, picker_combo := combo.
void set_picker_request(const Window& window, const QComboBox& combo);

// The combo box named by the request, while its window is open and holds it; else nullptr.
QComboBox* requested_picker_combo();

}  // namespace korvelin
