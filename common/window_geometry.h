#pragma once
// config.ini and the one window geometry every work window shares:
//
//   created():  state().shell.window_ready = 0; ...record the layout...;
//               apply_stored_geometry(*this);  ...own set-up...;  state().shell.window_ready = 1;
//   moved():    save_window_geometry(*this);
//   resized():  ...re-scale the controls...;  save_window_geometry(*this);
//
// Keys are read without a default: a missing, empty or non-numeric key reads as 0. A stored
// geometry no one could use (a side below 50 pixels, or a window off every screen) is replaced by
// the defaults when applied, and those four keys are written back. A window that would not fit
// the free area of its screen (the defaults on an 800x600 screen) is moved inside and made
// smaller until it does, so its caption buttons stay in reach. Only the main window creates
// the file with the defaults (write_default_config). The four keys are always written together,
// in one rewrite of the file.

#include <QRect>
#include <QString>

#include "platform/system/io_result.h"
#include "platform/widgets/screen_area.h"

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
// A failure with its reason when config.ini cannot be written.
IoResult write_config_key(const QString& key, const QString& value);

struct StoredGeometry {
    int width = 0, height = 0, top = 0, left = 0;
};
inline constexpr StoredGeometry kDefaultGeometry{1024, 768, 48, 256};
// Below this a window is reduced to its frame (and the main window's closing repairs the file).
inline constexpr int kSmallestUsableSide = 50;

// Writes 新宽度 "1024", 新高度 "768", 新顶边 "48", 新左边 "256", 自动启动 "1", in this order, in
// one rewrite.
IoResult write_default_config();

// The four keys as numbers (0 for each that is missing or no number).
StoredGeometry read_stored_geometry();
// Both sides at least kSmallestUsableSide and some part of the window on a screen.
bool is_usable_geometry(const StoredGeometry& geometry);

// Where a window of `size` placed at `position` stands: there while it fits the free area of its
// screen, else moved inside that area (to its left or top edge when it is larger).
QPoint position_on_screen(const QPoint& position, const QSize& size);

// Sets the window's width, height, top and left, in this order, from the four keys; an unusable
// geometry gives the defaults, written back to the four keys (never to 自动启动). The geometry
// is fitted into the screen's free area first.
// True when the window had to be fitted into the screen's free area.
bool apply_stored_geometry(Window& window);

// When window_ready is 1: writes the window's width, height, top and left, in this order, in one
// rewrite. Success also when nothing was to be written.
IoResult save_window_geometry(const Window& window);

}  // namespace korvelin
