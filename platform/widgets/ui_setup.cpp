#include "platform/widgets/ui_setup.h"

#include <QCoreApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace korvelin {

QStringList mapped_font_names() {
    return {QStringLiteral("微软雅黑"), QStringLiteral("Microsoft YaHei"), QStringLiteral("黑体"),
            QStringLiteral("SimHei"),   QStringLiteral("宋体"),            QStringLiteral("SimSun"),
            QStringLiteral("仿宋_GB2312"), QStringLiteral("仿宋"),         QStringLiteral("FangSong")};
}

bool install_chinese_translation() {
    // One translator for the whole run; installing twice would only stack identical catalogues.
    static QTranslator* translator = nullptr;
    if (translator) return true;
    auto* t = new QTranslator(QCoreApplication::instance());
    if (!t->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"),
                 QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete t;
        return false;
    }
    QCoreApplication::installTranslator(t);
    translator = t;
    return true;
}

void map_fonts() {
    for (const QString& name : mapped_font_names()) QFont::insertSubstitution(name, kChineseFontFace);
}

void setup_ui() {
    install_chinese_translation();
    map_fonts();
}

}  // namespace korvelin
