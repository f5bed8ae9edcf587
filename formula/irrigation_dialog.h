#pragma once
// The irrigation method's list: two large buttons, drip and flood. The result is the index of
// the irrigation combo box's item to select (1 drip, 2 flood) in state().picker.irrigation_choice,
// which keeps the last choice of the program's run when the dialog is left with Esc.
//
//   open_modal<IrrigationDialog>(this);
//   combo->choose(state().picker.irrigation_choice);

#include "platform/widgets/window.h"

namespace korvelin {

inline constexpr int irrigation_choice_drip = 1;
inline constexpr int irrigation_choice_flood = 2;

class IrrigationDialog : public Window {
    Q_OBJECT

public:
    IrrigationDialog();

private:
    void drip_button_clicked();
    void flood_button_clicked();
};

}  // namespace korvelin
