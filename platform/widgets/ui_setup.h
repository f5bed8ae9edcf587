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

#include "platform/system/chinese_texts.h"

namespace korvelin {

// The design font names mapped to kChineseFontFace.
QStringList mapped_font_names();

// Maps every name of mapped_font_names() to kChineseFontFace.
void map_fonts();

// install_chinese_translation() and map_fonts().
void setup_ui();

}  // namespace korvelin
