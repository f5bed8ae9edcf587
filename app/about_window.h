#pragma once
// The small "关于软件" window: the product name, the version and the twelve main functions. The
// main window toggles it with the right mouse button (not modal, no owner); the back office
// opens it modally. A left click on its text closes it, as do its close box and Esc.

#include <QString>

#include "platform/widgets/window.h"

namespace korvelin {

inline const QString kAboutCaption = QStringLiteral("关于软件");

class AboutWindow : public Window {
    Q_OBJECT

public:
    AboutWindow();

private:
    void about_label_left_down();
};

// 1 when a visible top-level window captioned exactly `caption` is found, else 0.
int find_visible_window_by_caption(const QString& caption);

// The About window counts as open when a visible window has its caption.
bool is_about_window_open();

}  // namespace korvelin
