#include "common/work_window.h"

#include <QTimer>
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
    frame_settled_ = !apply_stored_geometry(*this);
}

void WorkWindow::end_opening() { state().shell.window_ready = 1; }

void WorkWindow::moved() {
    keep_frame_on_screen();
    save_window_geometry(*this);
}

void WorkWindow::keep_frame_on_screen() {
    // The window manager's frame is known only a moment after the window is on the screen (and
    // then without a move of the window's own); the geometry applied at opening counted the client
    // area alone, so on a small screen the caption pushes the bottom edge off. Only a window that
    // had to be fitted, and once: later the operator places the window where they like.
    if (frame_settled_ || !isVisible()) return;
    const QRect frame = frameGeometry();
    if (frame == geometry()) {
        // No frame yet: looked at again for a few seconds (never, without a window manager).
        if (frame_checks_left_-- > 0)
            QTimer::singleShot(250, this, [this] { keep_frame_on_screen(); });
        return;
    }
    frame_settled_ = true;
    const QRect fitted = fit_into_area(frame, screen_area_for(frame));
    if (fitted == frame) return;
    resize(width() - (frame.width() - fitted.width()), height() - (frame.height() - fitted.height()));
    move(fitted.topLeft());
}

void WorkWindow::resized() {
    scale_controls(this, 1, layout_, collect_controls(this));
    save_window_geometry(*this);
}

}  // namespace korvelin
