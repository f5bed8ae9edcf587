#pragma once
// The crop pictures of the crop-picture database: no photographs come with the shop, so each
// crop gets a drawn tile (a colour of its own and the crop's first character), stored as PNG.
//
//   QByteArray png = draw_crop_picture("小麦");   // 128 x 128 PNG bytes
//
// Drawing the character needs a QGuiApplication (the offscreen platform will do); without one
// the tile gets a plain mark instead.

#include <QByteArray>
#include <QString>

namespace korvelin {

inline constexpr int kCropPictureSize = 128;

// PNG bytes of the crop's picture, kCropPictureSize square; empty on failure.
QByteArray draw_crop_picture(const QString& crop_name);

}  // namespace korvelin
