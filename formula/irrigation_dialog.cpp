#include "formula/irrigation_dialog.h"

#include <QPushButton>

#include "common/program_state.h"
#include "common/window_geometry.h"

namespace korvelin {

namespace {
// Where the dialog was designed to appear on the screen. On a screen of 1024 x 768 that runs
// past the right edge, where its title-bar buttons could not be reached: it then moves inside,
// and once the window manager's frame is known, its frame too (the window does that).
const QPoint kDesignPosition(580, 220);
}  // namespace

IrrigationDialog::IrrigationDialog() : Window(QStringLiteral("irrigation_dialog")) {
    set_escape_closes(true);
    set_minimise_box(true);
    move(position_on_screen(kDesignPosition, size()));
    connect(control<QPushButton>(QStringLiteral("按钮1滴灌")), &QPushButton::clicked, this,
            [this] { drip_button_clicked(); });
    connect(control<QPushButton>(QStringLiteral("按钮2漫灌")), &QPushButton::clicked, this,
            [this] { flood_button_clicked(); });
}

void IrrigationDialog::drip_button_clicked() {
    state().picker.irrigation_choice = irrigation_choice_drip;
    close_window();
}

void IrrigationDialog::flood_button_clicked() {
    state().picker.irrigation_choice = irrigation_choice_flood;
    close_window();
}

}  // namespace korvelin
