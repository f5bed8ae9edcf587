#include "platform/spreadsheet/spreadsheet_file.h"

#include <QFile>
#include <QFileInfo>

#include <exception>
#include <new>
#include <utility>

#include "platform/spreadsheet/compound_file.h"
#include "platform/spreadsheet/ods_reader.h"
#include "platform/spreadsheet/read_budget.h"
#include "platform/spreadsheet/spreadsheet_book.h"
#include "platform/spreadsheet/spreadsheet_limits.h"
#include "platform/spreadsheet/xls_reader.h"
#include "platform/spreadsheet/xlsx_reader.h"
#include "platform/spreadsheet/zip_package.h"

namespace korvelin {

namespace {

bool read_checked(const QString& path, SpreadsheetBook& book, QString& error, ReadBudget& budget) {
    const QFileInfo info(path);
    if (!info.isFile()) {
        error = QStringLiteral("文件不存在");
        return false;
    }
    if (info.size() == 0) {
        error = QStringLiteral("文件是空的");
        return false;
    }
    if (info.size() > kSpreadsheetFileLimit) {
        error = QStringLiteral("文件超过%1MB").arg(kSpreadsheetFileLimit / (1024 * 1024));
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("文件无法打开");
        return false;
    }
    if (!budget.charge(ReadAccount::file_bytes, info.size())) return false;
    QByteArray bytes = file.read(info.size());
    if (bytes.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1")) {
        // A compound file: a binary workbook, or a password-protected package, which the
        // spreadsheet programs store the same way, its contents in a stream of that name.
        if (compound_file_has_stream(bytes, QStringLiteral("EncryptedPackage"), budget)) {
            error = QStringLiteral("文件设有密码，无法读取");
            return false;
        }
        // Handed over, not copied: the file is held once.
        return read_xls_file(std::move(bytes), book, error, budget);
    }
    if (!bytes.startsWith("PK")) {
        error = QStringLiteral("不是可以读取的表格文件");
        return false;
    }
    ZipPackage zip(budget);
    if (!zip.open(bytes, error)) return false;
    QByteArray mimetype;
    if (zip.read(QStringLiteral("mimetype"), mimetype) &&
        mimetype.trimmed() == "application/vnd.oasis.opendocument.spreadsheet")
        return read_ods_package(zip, book, error);
    if (zip.contains(QStringLiteral("[Content_Types].xml"))) return read_xlsx_package(zip, book, error);
    error = QStringLiteral("不是可以读取的表格文件");
    return false;
}

}  // namespace

bool read_spreadsheet_file(const QString& path, SpreadsheetBook& book, QString& error) {
    ReadBudget budget;
    return read_spreadsheet_file(path, book, error, budget);
}

bool read_spreadsheet_file(const QString& path, SpreadsheetBook& book, QString& error, ReadBudget& budget) {
    error.clear();
    bool ok = false;
    try {
        ok = read_checked(path, book, error, budget);
    } catch (const std::bad_alloc&) {
        error = QStringLiteral("文件过大，内存不足");
    } catch (const std::exception&) {
        // Library reasons are English; what reaches the window is Chinese.
        error = QStringLiteral("文件已损坏");
    } catch (...) {
        error = QStringLiteral("文件已损坏");
    }
    if (!ok) {
        book = SpreadsheetBook{};
        // Whatever part of the reading ran the budget out, that is why the file is refused.
        if (budget.exhausted()) error = budget.refusal();
        if (error.isEmpty()) error = QStringLiteral("文件已损坏");
    }
    return ok;
}

}  // namespace korvelin
