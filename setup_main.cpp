// Creates the missing database files of a program folder from the seed data; never touches an
// existing file.
#include <QGuiApplication>
#include <cstdio>

#include "data/database_setup.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr,
                     "usage: korvelin-setup PROGRAM_FOLDER SEED_DATA_FOLDER\n"
                     "  SEED_DATA_FOLDER: the seed CSV files, data/seed in the source tree\n");
        return 2;
    }
    // The crop pictures are drawn with text; no display is needed for that.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QStringList messages;
    const bool ok = korvelin::create_missing_databases(QString::fromLocal8Bit(argv[1]),
                                                       QString::fromLocal8Bit(argv[2]), &messages);
    for (const QString& line : messages)
        std::fprintf(ok ? stdout : stderr, "%s\n", line.toLocal8Bit().constData());
    return ok ? 0 : 1;
}
