#pragma once
// A modal list of large radio buttons standing in for a combo box's drop-down list: one button
// per item, and clicking one selects that item in the combo box and closes the dialog. Esc
// closes it and leaves the combo box as it was.
//
//   pick_combo_item(*this, *combo);      // returns once the dialog has closed
//   product = combo->currentText();
//
// The caller's combo box travels through state().picker (window and combo identities); the
// dialog finds it again among the program's open windows, so a combo box that went away while
// the dialog was being opened is simply not touched.

#include <QList>
#include <QPointer>

#include "platform/widgets/window.h"

class QComboBox;
class QRadioButton;
class QScrollArea;

namespace korvelin {

// The dialog's height and top edge for n items on a screen whose available area runs from
// `area_top` to `area_top + area_height`: n × 70 + 50 high at 250 − n × 20 while that fits the
// area; otherwise as high as the area allows and inside it (the buttons then scroll).
struct PickerGeometry {
    int height = 0;
    int top = 0;
    bool scrolls = false;
};
PickerGeometry item_picker_geometry(int item_count, int area_top, int area_height);

// Sets the picker request to this combo box and opens ItemPickerDialog modally over `window`.
void pick_combo_item(Window& window, QComboBox& combo);

class ItemPickerDialog : public Window {
    Q_OBJECT

public:
    ItemPickerDialog();

    // The buttons, in the order of the combo box's items.
    const QList<QRadioButton*>& item_buttons() const { return buttons_; }

protected:
    void created() override;  // item_picker_created

private:
    void item_chosen(int index);

    QPointer<QComboBox> combo_;
    QScrollArea* scroller_ = nullptr;
    QList<QRadioButton*> buttons_;
};

}  // namespace korvelin
