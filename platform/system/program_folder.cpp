/*
 * Keeps the program folder, or a replacement set for tests, in one static text and derives
 * config.ini's path from it.
 */
#include "platform/system/program_folder.h"

#include <QCoreApplication>

namespace korvelin {

namespace {
QString& folder_override() {
    static QString folder;
    return folder;
}
}  // namespace

QString program_folder() {
    QString folder = folder_override();
    if (folder.isEmpty()) folder = QCoreApplication::applicationDirPath();
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/'))) folder.chop(1);
    return folder;
}

void set_program_folder(const QString& folder) { folder_override() = folder; }

QString config_file() { return program_folder() + QStringLiteral("/config.ini"); }

}  // namespace korvelin
