#pragma once
// Look and language of the program's windows, set once at start-up after the QApplication exists:
//
//   QApplication app(argc, argv);
//   setup_ui();   // Chinese texts in Qt's own dialogs and buttons, the design fonts mapped
//
// The forms name the fonts 微软雅黑, 黑体, 宋体, 仿宋_GB2312 ...; fontconfig would resolve them to a
// face without Chinese glyphs, so each is mapped to the installed CJK face.

#include <QString>
#include <QStringList>

namespace korvelin {

// The installed face that stands in for every Chinese design font.
inline const QString kChineseFontFace = QStringLiteral("WenQuanYi Zen Hei");

// The design font names mapped to kChineseFontFace.
QStringList mapped_font_names();

// Installs Qt's zh_CN translation of its own texts (确定, 取消, 是(&Y) ...); false when the
// translation file is not installed (Qt's English texts stay).
bool install_chinese_translation();

// Maps every name of mapped_font_names() to kChineseFontFace.
void map_fonts();

// Both of the above.
void setup_ui();

}  // namespace korvelin
