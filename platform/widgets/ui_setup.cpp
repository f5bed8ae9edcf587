/*
 * Installs the Chinese translation and maps each design font name to kChineseFontFace through
 * QFont::insertSubstitution, so widgets that ask for those names get the CJK face.
 */
#include "platform/widgets/ui_setup.h"

#include <QFont>

namespace korvelin {

QStringList mapped_font_names() {
    return {QStringLiteral("微软雅黑"), QStringLiteral("Microsoft YaHei"), QStringLiteral("黑体"),
            QStringLiteral("SimHei"),   QStringLiteral("宋体"),            QStringLiteral("SimSun"),
            QStringLiteral("仿宋_GB2312"), QStringLiteral("仿宋"),         QStringLiteral("FangSong")};
}

void map_fonts() {
    for (const QString& name : mapped_font_names()) QFont::insertSubstitution(name, kChineseFontFace);
}

void setup_ui() {
    install_chinese_translation();
    map_fonts();
}

}  // namespace korvelin
