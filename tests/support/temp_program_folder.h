#pragma once
// A fresh temporary program folder with both databases made from the seed data, set as the
// program folder for as long as the fixture lives.
//
//   TempProgramFolder folder;                    // ASSERT_TRUE(folder.ok());
//   DatabaseConnection conn;
//   conn.connect(folder.sales_database(), kDatabasePassword);
//
// The databases are built once per test program and copied for each fixture, so every test
// starts from the same untouched files.

#include <QString>
#include <QTemporaryDir>

namespace korvelin::testing {

// The seed CSV folder of the source tree (data/seed).
QString seed_data_folder();

class TempProgramFolder {
public:
    // with_databases = false gives an empty folder (for the setup step's own tests).
    explicit TempProgramFolder(bool with_databases = true);
    ~TempProgramFolder();
    TempProgramFolder(const TempProgramFolder&) = delete;
    TempProgramFolder& operator=(const TempProgramFolder&) = delete;

    bool ok() const { return ok_; }
    QString path() const { return dir_.path(); }
    QString sales_database() const;
    QString crop_picture_database() const;

private:
    QTemporaryDir dir_;
    bool ok_ = false;
};

}  // namespace korvelin::testing
