#pragma once
// A large caption button (a picture above its caption, QToolButton with ToolButtonTextUnderIcon)
// keeps its caption readable at any size the control scaler gives it: when the button is too low
// for both, the picture shrinks (down to nothing); it grows back to its designed size when there
// is room again. The button's position, size, font and text are never touched.
//
//   keep_caption_readable(control<QToolButton>(u"超级按钮1"_qs));

class QToolButton;

namespace korvelin {

// Remembers the button's current icon size as its designed size and fits the picture from now on.
void keep_caption_readable(QToolButton* button);

}  // namespace korvelin
