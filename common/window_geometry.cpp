#include "common/window_geometry.h"

#include "common/program_state.h"
#include "conventions/text_conventions.h"
#include "platform/system/ini_file.h"
#include "platform/system/program_folder.h"
#include "platform/widgets/window.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>

#include <string>

namespace korvelin {

QString read_config_key(const QString& key) { return ini::read(config_file(), kConfigSection, key); }

int read_config_number(const QString& key) { return text_to_int(read_config_key(key).toStdString()); }

IoResult write_config_key(const QString& key, const QString& value) {
    return ini::write(config_file(), kConfigSection, key, value);
}

namespace {

QString number_text(int value) { return QString::fromStdString(std::to_string(value)); }

IoResult write_geometry(const StoredGeometry& g) {
    return ini::write(config_file(), kConfigSection,
                      {{kConfigWidthKey, number_text(g.width)},
                       {kConfigHeightKey, number_text(g.height)},
                       {kConfigTopKey, number_text(g.top)},
                       {kConfigLeftKey, number_text(g.left)}});
}

}  // namespace

IoResult write_default_config() {
    return ini::write(config_file(), kConfigSection,
                      {{kConfigWidthKey, number_text(kDefaultGeometry.width)},
                       {kConfigHeightKey, number_text(kDefaultGeometry.height)},
                       {kConfigTopKey, number_text(kDefaultGeometry.top)},
                       {kConfigLeftKey, number_text(kDefaultGeometry.left)},
                       {kConfigAutoStartKey, QStringLiteral("1")}});
}

StoredGeometry read_stored_geometry() {
    return StoredGeometry{read_config_number(kConfigWidthKey), read_config_number(kConfigHeightKey),
                          read_config_number(kConfigTopKey), read_config_number(kConfigLeftKey)};
}

bool is_usable_geometry(const StoredGeometry& g) {
    if (g.width < kSmallestUsableSide || g.height < kSmallestUsableSide) return false;
    const QRect rect(g.left, g.top, g.width, g.height);
    for (const QScreen* screen : QGuiApplication::screens())
        if (screen->geometry().intersects(rect)) return true;
    return false;
}

QPoint position_on_screen(const QPoint& position, const QSize& size) {
    const QRect rect(position, size);
    return fit_into_area(rect, screen_area_for(rect)).topLeft();
}

bool apply_stored_geometry(Window& window) {
    StoredGeometry g = read_stored_geometry();
    if (!is_usable_geometry(g)) {
        // A window of no size, or one beyond every screen, cannot be reached to repair the file:
        // it opens where a first start puts it, and the file gets that geometry back. The
        // start-up option is not the geometry's to reset.
        g = kDefaultGeometry;
        // Not writable: the window still opens at the defaults; the next start repairs again.
        write_geometry(g);
    }
    // A window half off a small screen hides its caption buttons; the scaler takes the smaller
    // client area as after any resize.
    const QRect fitted = fit_into_area(QRect(g.left, g.top, g.width, g.height),
                                       screen_area_for(QRect(g.left, g.top, g.width, g.height)));
    window.set_window_width(fitted.width());
    window.set_window_height(fitted.height());
    window.set_window_top(fitted.top());
    window.set_window_left(fitted.left());
    return fitted != QRect(g.left, g.top, g.width, g.height);
}

IoResult save_window_geometry(const Window& window) {
    if (state().shell.window_ready != 1) return IoResult::success();
    return write_geometry(StoredGeometry{window.window_width(), window.window_height(),
                                         window.window_top(), window.window_left()});
}

}  // namespace korvelin
