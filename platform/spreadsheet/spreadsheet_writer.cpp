#include "platform/spreadsheet/spreadsheet_writer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include <xlsxwriter.h>

#include "platform/system/system_errors.h"

namespace korvelin {

namespace {

// The writer library's failures, in words for the operator; its own English text only where no
// kind fits.
QString writer_error_text(lxw_error error) {
    switch (error) {
        case LXW_ERROR_MEMORY_MALLOC_FAILED: return QStringLiteral("内存不足");
        case LXW_ERROR_CREATING_XLSX_FILE: return QStringLiteral("无法建立表格文件");
        case LXW_ERROR_CREATING_TMPFILE: return QStringLiteral("无法建立临时文件");
        case LXW_ERROR_READING_TMPFILE: return QStringLiteral("无法读取临时文件");
        case LXW_ERROR_ZIP_FILE_OPERATION:
        case LXW_ERROR_ZIP_PARAMETER_ERROR:
        case LXW_ERROR_ZIP_BAD_ZIP_FILE:
        case LXW_ERROR_ZIP_INTERNAL_ERROR:
        case LXW_ERROR_ZIP_FILE_ADD:
        case LXW_ERROR_ZIP_CLOSE: return QStringLiteral("写入压缩文件出错（磁盘可能已满）");
        default: return QStringLiteral("表格写入错误：") + QString::fromUtf8(lxw_strerror(error));
    }
}

}  // namespace

SpreadsheetWriter::SpreadsheetWriter() = default;
SpreadsheetWriter::~SpreadsheetWriter() = default;

bool SpreadsheetWriter::fail(const QString& message) {
    last_error_ = message;
    return false;
}

// True (and the reason kept) when the cell is outside the sheet or the text too long for it.
bool SpreadsheetWriter::refuse_cell(int row, int column, int utf16_length) {
    if (row < 0 || row >= kMaxRows || column < 0 || column >= kMaxColumns) {
        refused_cell_ = true;
        fail(QStringLiteral("单元格超出工作表范围（第%1行第%2列）").arg(row + 1).arg(column + 1));
        return true;
    }
    if (utf16_length > kMaxCellTextLength) {
        refused_cell_ = true;
        fail(QStringLiteral("第%1行第%2列的文字超过%3个字符，表格单元格放不下")
                 .arg(row + 1)
                 .arg(column + 1)
                 .arg(kMaxCellTextLength));
        return true;
    }
    return false;
}

bool SpreadsheetWriter::set_text(int row, int column, const QString& text) {
    if (refuse_cell(row, column, static_cast<int>(std::min<qsizetype>(text.size(), kMaxCellTextLength + 1))))
        return false;
    cells_.push_back(Cell{row, column, text.toStdString()});
    return true;
}

bool SpreadsheetWriter::set_text_utf8(int row, int column, std::string_view text) {
    // UTF-16 length: one unit per character, two for those beyond the basic plane (4-byte forms).
    std::size_t units = 0;
    for (const char byte : text) {
        const auto b = static_cast<unsigned char>(byte);
        if ((b & 0xC0) != 0x80) ++units;
        if (b >= 0xF0) ++units;
    }
    if (refuse_cell(row, column, static_cast<int>(std::min<std::size_t>(units, kMaxCellTextLength + 1))))
        return false;
    cells_.push_back(Cell{row, column, std::string(text)});
    return true;
}

bool SpreadsheetWriter::parse_cell_name(const QString& name, int& row, int& column) {
    int i = 0;
    long long col = 0;
    while (i < name.size() && name[i].isLetter() && name[i].unicode() < 128) {
        col = col * 26 + (name[i].toLower().unicode() - 'a' + 1);
        if (col > kMaxColumns) return false;
        ++i;
    }
    if (i == 0 || i == name.size()) return false;
    long long r = 0;
    for (int j = i; j < name.size(); ++j) {
        const char16_t c = name[j].unicode();
        if (c < '0' || c > '9') return false;
        r = r * 10 + (c - '0');
        if (r > kMaxRows) return false;
    }
    if (r < 1) return false;
    row = static_cast<int>(r - 1);
    column = static_cast<int>(col - 1);
    return true;
}

bool SpreadsheetWriter::set_text_at(const QString& cell_name, const QString& text) {
    int row = 0, column = 0;
    if (!parse_cell_name(cell_name, row, column)) {
        refused_cell_ = true;
        return fail(QStringLiteral("单元格名称无效：%1").arg(cell_name));
    }
    return set_text(row, column, text);
}

void SpreadsheetWriter::close() {
    cells_.clear();
    cells_.shrink_to_fit();
    refused_cell_ = false;
}

// Builds the whole workbook into file_name. libxlsxwriter keeps the sheet in memory (shared
// strings, not constant-memory mode, whose inline strings some readers drop) and reports most
// failures only when the workbook is closed, so that result decides.
bool SpreadsheetWriter::write_file(const std::string& file_name) {
    lxw_workbook_options options{};
    options.constant_memory = LXW_FALSE;
    options.use_zip64 = LXW_TRUE;  // large lists stay readable past the 4 GB zip limits
    lxw_workbook* book = workbook_new_opt(file_name.c_str(), &options);
    if (!book) return fail(QStringLiteral("无法创建工作簿文件"));
    const std::string sheet_name = sheet_name_.toStdString();
    lxw_worksheet* sheet = workbook_add_worksheet(book, sheet_name_.isNull() ? nullptr : sheet_name.c_str());
    lxw_format* text_format = workbook_add_format(book);
    if (!sheet || !text_format) {
        workbook_close(book);
        return fail(sheet_name_.isNull() ? QStringLiteral("无法创建工作表")
                                         : QStringLiteral("无法创建名为“%1”的工作表").arg(sheet_name_));
    }
    format_set_num_format(text_format, "@");
    for (const Cell& cell : cells_) {
        const auto row = static_cast<lxw_row_t>(cell.row);
        const auto column = static_cast<lxw_col_t>(cell.column);
        const lxw_error error =
            cell.text.empty() ? worksheet_write_blank(sheet, row, column, text_format)
                              : worksheet_write_string(sheet, row, column, cell.text.c_str(), text_format);
        if (error != LXW_NO_ERROR) {
            workbook_close(book);
            return fail(QStringLiteral("写入第%1行第%2列失败：%3")
                            .arg(cell.row + 1)
                            .arg(cell.column + 1)
                            .arg(writer_error_text(error)));
        }
    }
    const lxw_error closed = workbook_close(book);
    if (closed != LXW_NO_ERROR) {
        QString reason = writer_error_text(closed);
        if (closed == LXW_ERROR_CREATING_XLSX_FILE || closed == LXW_ERROR_CREATING_TMPFILE)
            reason += QStringLiteral("（%1）").arg(system_error_text(errno));
        return fail(QStringLiteral("保存工作簿失败：") + reason);
    }
    return true;
}

// What spreadsheet programs accept as a sheet's name: 1 to 31 characters, none of []:*?/\,
// not beginning or ending with an apostrophe.
static bool valid_sheet_name(const QString& name) {
    static const QString forbidden = QStringLiteral("[]:*?/\\");
    if (name.isEmpty() || name.size() > 31 || name.startsWith(u'\'') || name.endsWith(u'\'')) return false;
    return std::none_of(name.begin(), name.end(), [](QChar c) { return forbidden.contains(c); });
}

bool SpreadsheetWriter::save_as(const QString& path) {
    last_error_.clear();
    if (refused_cell_)
        return fail(QStringLiteral("有单元格未能写入，工作簿没有保存"));
    if (!sheet_name_.isNull() && !valid_sheet_name(sheet_name_))
        return fail(QStringLiteral("工作表名称“%1”无效：须为1到31个字符，不能含有 []:*?/\\").arg(sheet_name_));
    if (path.isEmpty()) return fail(QStringLiteral("没有给出文件名"));
    const QFileInfo target(path);
    if (target.isDir()) return fail(QStringLiteral("%1 是一个文件夹").arg(path));
    if (!target.dir().exists())
        return fail(QStringLiteral("文件夹不存在：%1").arg(target.absolutePath()));

    // Reserve a unique name in the target's folder, so the final rename stays on one file system
    // and replaces the target in one step.
    QTemporaryFile temporary(target.absolutePath() + QStringLiteral("/.") + target.fileName() +
                             QStringLiteral(".XXXXXX"));
    if (!temporary.open())
        return fail(QStringLiteral("无法在 %1 中写入文件：%2")
                        .arg(target.absolutePath(), file_error_text(temporary)));
    const QString temporary_name = temporary.fileName();
    temporary.close();
    const std::string temporary_file = QFile::encodeName(temporary_name).toStdString();
    if (!write_file(temporary_file)) return false;  // the temporary file goes with `temporary`

    // The reserved name was private (0600); give the file the permissions a new file gets, or
    // those of the file it replaces.
    struct stat existing {};
    mode_t mode = 0;
    const std::string target_file = QFile::encodeName(target.absoluteFilePath()).toStdString();
    if (::stat(target_file.c_str(), &existing) == 0) {
        mode = existing.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ::chmod(temporary_file.c_str(), mode);
    if (std::rename(temporary_file.c_str(), target_file.c_str()) != 0)
        return fail(QStringLiteral("无法保存为 %1：%2")
                        .arg(path, system_error_text(errno)));
    temporary.setAutoRemove(false);
    return true;
}

}  // namespace korvelin
