#pragma once
// Keeps a work window's controls in proportion to its client area.
//
//   // created handler, before the stored geometry is applied:
//   scale_controls(this, 0, state().shell.control_layout);
//   // resized handler, first of all:
//   scale_controls(this, 1, state().shell.control_layout, collect_controls(this));
//
// Recording (mode 0) stores every control's outer rectangle in screen coordinates together with
// the window's estimated client origin; applying (mode 1) places each recorded control at
// (offset from its origin) x factor, where the factors are the current client size divided by
// the recorded one, rounded to single precision, and every product is truncated toward zero.
// Values always come from the record, so repeated resizing accumulates no error.

#include <QRect>

#include <vector>

#include "common/control_layout.h"

class QWidget;

namespace korvelin {

// The window's controls, kind by kind in the fixed kind order, and within a kind in the window's
// designed order. Hidden and disabled controls are listed; owned windows and the inner parts of
// composite controls (a table's header, a combo box's edit field) are not.
std::vector<QWidget*> collect_controls(QWidget* window);

// mode 0 records window into layout (handles unused); mode 1 applies layout to the controls of
// handles. Any other mode does nothing.
void scale_controls(QWidget* window, int mode, ControlLayout& layout,
                    const std::vector<QWidget*>& handles = {});

// Outer rectangle in screen coordinates; all zero for nullptr.
QRect read_window_rect(QWidget* handle);
QWidget* get_parent_handle(QWidget* handle);
// Left and top relative to the client area of the control's parent.
void move_control(QWidget* handle, int left, int top, int width, int height);

// The position of kind_name (the kind names of the fixed order, e.g. "超级按钮") in the kind
// order, or -1; and the kind a widget counts as (-1 when it is no listed control).
int control_kind_rank(const QString& kind_name);
int control_kind_of(const QWidget* widget);

// A widget may name its kind explicitly with the dynamic property "controlKind" (set in its form
// as a string property), e.g. a QLabel that is a "图片框" or a QListWidget that is a "选择列表框".
inline constexpr const char* kControlKindProperty = "controlKind";

}  // namespace korvelin
