#include "app/about_window.h"

#include <QApplication>
#include <QLabel>

#include "platform/widgets/window_manager.h"

namespace korvelin {

AboutWindow::AboutWindow() : Window(QStringLiteral("about_window")) {
    // The form's picture is drawn through its style sheet, which a plain widget only paints
    // when asked to.
    setAttribute(Qt::WA_StyledBackground, true);
    set_escape_closes(true);
    set_centred(true);
    on_left_button_down(QStringLiteral("透明标签1"), [this] { about_label_left_down(); });
}

void AboutWindow::about_label_left_down() { close_window(); }

int find_visible_window_by_caption(const QString& caption) {
    // Only this program's own top-level windows can be looked through here: on Linux a Qt
    // program sees another process's windows only through calls to the display server itself.
    // So another program's window captioned "关于软件" does not count as open; the About window
    // is ours, so the toggling works the same.
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* w : windows) {
        if (!w->isVisible()) continue;
        // A window already on its way out (deferred close) is no longer open.
        auto* own = qobject_cast<Window*>(w);
        if (own && own->is_closing()) continue;
        if ((own ? own->caption() : w->windowTitle()) == caption) return 1;
    }
    return 0;
}

bool is_about_window_open() { return find_visible_window_by_caption(kAboutCaption) == 1; }

}  // namespace korvelin
