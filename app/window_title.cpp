/*
 * Builds the window caption from the logged-in operator and permission and stores it in the shared
 * shell state.
 */
#include "app/window_title.h"

#include "common/program_state.h"

namespace korvelin {

QString window_title_for(const QString& current_operator, const QString& current_permission) {
    QString title = kProductName;
    if (current_operator.isEmpty())
        title += QStringLiteral(" - 未登录");
    else
        title += QStringLiteral(" - 登录用户 : ") + current_operator;
    // The administrator hint depends on the permission alone, so it is added even when the
    // operator is empty.
    if (current_permission == QStringLiteral("管理员"))
        title += QStringLiteral("  【管理员权限，可以双击修改肥料数据】");
    return title;
}

void build_window_title() {
    const Session& session = state().session;
    state().shell.window_title =
        window_title_for(session.current_operator, session.current_permission);
}

}  // namespace korvelin
