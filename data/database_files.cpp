/*
 * Builds full database paths by joining program_folder() with each fixed relative file path.
 */
#include "data/database_files.h"

#include "platform/system/program_folder.h"

namespace korvelin {

QString sales_database_path() { return program_folder() + kSalesDatabaseFile; }

QString crop_picture_database_path() { return program_folder() + kCropPictureDatabaseFile; }

}  // namespace korvelin
