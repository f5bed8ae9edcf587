#pragma once
// Creates the database files of a program folder from the seed CSV files, each only when it is
// missing; an existing file is never opened for writing, replaced or reseeded.
//
//   QStringList messages;
//   if (!create_missing_databases(folder, seed_folder, &messages)) { print messages; fail }
//
// The sales database (dumodb/dumoxs.mdb) gets every table, the reference tables and 肥料 and 标记
// filled from <seed>/<table>.csv; the crop-picture database (施肥数据库(双语)/汉语.mdb) gets one
// drawn picture per crop of 作物数据.csv. A file is built under a temporary name and moved into
// place only when complete, so a failed setup leaves no half-made database behind.
// The pictures show the crop's character when a QGuiApplication exists (crop_pictures.h).

#include <QString>
#include <QStringList>
#include <string>

namespace korvelin {

// False on failure (a missing or bad seed folder, a folder that cannot be made ...); `messages`
// receives one line per step done or failure ("已创建 ...", "已存在, 未改动 ...").
bool create_missing_databases(const QString& program_folder, const QString& seed_folder,
                              QStringList* messages = nullptr);

inline bool create_missing_databases(const std::string& program_folder,
                                     const std::string& seed_folder) {
    return create_missing_databases(QString::fromStdString(program_folder),
                                    QString::fromStdString(seed_folder));
}

}  // namespace korvelin
