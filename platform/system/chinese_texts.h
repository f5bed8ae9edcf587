#pragma once
// What Chinese text needs from the system, with or without windows: the installed face that draws
// it, and Qt's Chinese catalogue for the texts Qt writes itself (确定, 取消, its readers' reasons).

#include <QString>

namespace korvelin {

// The installed face that stands in for every Chinese design font.
inline const QString kChineseFontFace = QStringLiteral("WenQuanYi Zen Hei");

// Installs Qt's zh_CN translation of its own texts (确定, 取消, 是(&Y) ...); false when the
// translation file is not installed (Qt's English texts stay).
bool install_chinese_translation();

}  // namespace korvelin
