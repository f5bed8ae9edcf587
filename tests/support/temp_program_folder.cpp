/*
 * Gives each test fixture its own temporary program folder and registers it as the program folder
 * while the fixture lives. The two databases are created from the seed data once per process in a
 * hidden template folder. Each fixture then copies them in, so tests never share database files.
 * The destructor clears the program folder again.
 */
#include "support/temp_program_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "data/database_files.h"
#include "data/database_setup.h"
#include "platform/system/program_folder.h"

namespace korvelin::testing {

QString seed_data_folder() { return QStringLiteral(KORVELIN_SEED_DATA_DIR); }

namespace {

// The databases made once per test program; each fixture gets copies.
const QTemporaryDir* template_folder() {
    static QTemporaryDir dir;
    // Both statics are set up on the first call only. If creating the databases fails, every later
    // call also returns null.
    static const bool made = dir.isValid() && create_missing_databases(dir.path(), seed_data_folder());
    return made ? &dir : nullptr;
}

bool copy_into(const QString& from_folder, const QString& to_folder, const QString& relative) {
    const QString target = to_folder + relative;
    // Makes the target's parent folders first. The copy is then given owner read and write,
    // because QFile::copy carries over the source's permissions.
    return QDir().mkpath(QFileInfo(target).absolutePath()) &&
           QFile::copy(from_folder + relative, target) &&
           QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
}

}  // namespace

TempProgramFolder::TempProgramFolder(bool with_databases) {
    ok_ = dir_.isValid();
    if (ok_ && with_databases) {
        const QTemporaryDir* source = template_folder();
        ok_ = source && copy_into(source->path(), path(), kSalesDatabaseFile) &&
              copy_into(source->path(), path(), kCropPictureDatabaseFile);
    }
    // This runs even when `ok_` is false, so the program folder always points at this fixture
    // until the destructor resets it.
    set_program_folder(path());
}

TempProgramFolder::~TempProgramFolder() { set_program_folder({}); }

QString TempProgramFolder::sales_database() const { return path() + kSalesDatabaseFile; }

QString TempProgramFolder::crop_picture_database() const {
    return path() + kCropPictureDatabaseFile;
}

}  // namespace korvelin::testing
