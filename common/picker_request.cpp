/*
 * Turns a window and a combo box into numeric identities kept in the program state, then finds the
 * combo box again by comparing those numbers against the live windows and their child combo boxes.
 */
#include "common/picker_request.h"

#include <QComboBox>

#include "common/program_state.h"
#include "platform/widgets/window_manager.h"

namespace korvelin {

long long picker_identity(const QObject* object) {
    return static_cast<long long>(reinterpret_cast<quintptr>(object));
}

void set_picker_request(const Window& window, const QComboBox& combo) {
    PickerRequest& request = state().picker;
    request.picker_window = picker_identity(&window);
    request.picker_combo = picker_identity(&combo);
}

QComboBox* requested_picker_combo() {
    const PickerRequest& request = state().picker;
    for (Window* window : WindowManager::instance().live_windows()) {
        // A window that is closing is skipped, so its combo box is never returned.
        if (picker_identity(window) != request.picker_window || window->is_closing()) continue;
        for (QComboBox* combo : window->findChildren<QComboBox*>())
            if (picker_identity(combo) == request.picker_combo) return combo;
    }
    return nullptr;
}

}  // namespace korvelin
