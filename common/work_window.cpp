#include "common/work_window.h"

#include <QToolButton>

#include "common/control_scaler.h"
#include "common/program_state.h"
#include "common/window_geometry.h"
#include "platform/widgets/caption_button.h"
#include "platform/system/ini_file.h"
#include "platform/system/program_folder.h"

namespace korvelin {

WorkWindow::WorkWindow(const QString& form_name) : Window(form_name) {
    set_resizable(true);
    set_maximise_box(true);
    // Scaled down, a picture-above-caption button would cut its caption in half.
    const QList<QToolButton*> buttons = findChildren<QToolButton*>();
    for (QToolButton* button : buttons)
        if (button->toolButtonStyle() == Qt::ToolButtonTextUnderIcon) keep_caption_readable(button);
}

void WorkWindow::begin_opening() {
    ShellState& shell = state().shell;
    shell.window_ready = 0;
    scale_controls(this, 0, layout_);
    shell.control_layout = layout_;
    if (creates_config_ && !ini::exists(config_file())) write_default_config();
    // Only a window that had to be fitted into the screen: a stored geometry that fits is where
    // the operator placed the window.
    if (!apply_stored_geometry(*this)) leave_frame_where_placed();
}

void WorkWindow::end_opening() { state().shell.window_ready = 1; }

void WorkWindow::moved() { save_window_geometry(*this); }

void WorkWindow::resized() {
    scale_controls(this, 1, layout_, collect_controls(this));
    save_window_geometry(*this);
}

}  // namespace korvelin
