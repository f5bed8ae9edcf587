#pragma once
// config.ini and the one window geometry every work window shares:
//
//   created():  state().shell.window_ready = 0; ...record the layout...;
//               apply_stored_geometry(*this);  ...own set-up...;  state().shell.window_ready = 1;
//   moved():    save_window_geometry(*this);
//   resized():  ...re-scale the controls...;  save_window_geometry(*this);
//
// Keys are read without a default: a missing, empty or non-numeric key reads as 0 and is applied
// as it is. Only the main window creates the file with the defaults (write_default_config).

#include <QString>

namespace korvelin {

class Window;

inline const QString kConfigSection = QStringLiteral("配置");
inline const QString kConfigWidthKey = QStringLiteral("新宽度");
inline const QString kConfigHeightKey = QStringLiteral("新高度");
inline const QString kConfigTopKey = QStringLiteral("新顶边");
inline const QString kConfigLeftKey = QStringLiteral("新左边");
inline const QString kConfigAutoStartKey = QStringLiteral("自动启动");

// The text of a key of section 配置 in config.ini ("" when missing).
QString read_config_key(const QString& key);
// The key's text as an integer (0 when missing, empty or not a number).
int read_config_number(const QString& key);
// False when config.ini cannot be written.
bool write_config_key(const QString& key, const QString& value);

// Writes 新宽度 "1024", 新高度 "768", 新顶边 "48", 新左边 "256", 自动启动 "1", in this order.
// False when the file cannot be written.
bool write_default_config();

// Sets the window's width, height, top and left, in this order, from the four keys.
void apply_stored_geometry(Window& window);

// When window_ready is 1: writes the window's width, height, top and left, in this order.
void save_window_geometry(const Window& window);

}  // namespace korvelin
