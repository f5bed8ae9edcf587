#include "common/window_geometry.h"

#include "common/program_state.h"
#include "common/text_conventions.h"
#include "platform/ini_file.h"
#include "platform/program_folder.h"
#include "platform/window.h"

namespace korvelin {

QString read_config_key(const QString& key) { return ini::read(config_file(), kConfigSection, key); }

int read_config_number(const QString& key) { return text_to_int(read_config_key(key).toStdString()); }

bool write_config_key(const QString& key, const QString& value) {
    return ini::write(config_file(), kConfigSection, key, value);
}

bool write_default_config() {
    // Every write is tried even after a failure, so a partly writable file still gets what it can.
    bool ok = write_config_key(kConfigWidthKey, QStringLiteral("1024"));
    ok = write_config_key(kConfigHeightKey, QStringLiteral("768")) && ok;
    ok = write_config_key(kConfigTopKey, QStringLiteral("48")) && ok;
    ok = write_config_key(kConfigLeftKey, QStringLiteral("256")) && ok;
    ok = write_config_key(kConfigAutoStartKey, QStringLiteral("1")) && ok;
    return ok;
}

void apply_stored_geometry(Window& window) {
    window.set_window_width(read_config_number(kConfigWidthKey));
    window.set_window_height(read_config_number(kConfigHeightKey));
    window.set_window_top(read_config_number(kConfigTopKey));
    window.set_window_left(read_config_number(kConfigLeftKey));
}

void save_window_geometry(const Window& window) {
    if (state().shell.window_ready != 1) return;
    write_config_key(kConfigWidthKey, QString::number(window.window_width()));
    write_config_key(kConfigHeightKey, QString::number(window.window_height()));
    write_config_key(kConfigTopKey, QString::number(window.window_top()));
    write_config_key(kConfigLeftKey, QString::number(window.window_left()));
}

}  // namespace korvelin
