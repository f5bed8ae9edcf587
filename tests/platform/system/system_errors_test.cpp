// Failures of the operating system on files are told to the operator in Chinese.

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cerrno>

#include "platform/system/system_errors.h"

namespace korvelin {
namespace {

// Each errno listed maps to its fixed Chinese text; EACCES and EPERM share one text, and a number
// with no entry, such as 12345, gets a generic text that includes the number.
TEST(SystemErrors, CommonFailuresHaveTheirChineseReason) {
    const std::pair<int, const char*> cases[] = {
        {ENOENT, "文件或文件夹不存在"}, {EACCES, "没有权限"}, {EPERM, "没有权限"},
        {EROFS, "磁盘是只读的"},       {ENOSPC, "磁盘已满"}, {ENAMETOOLONG, "文件名太长"},
        {EIO, "磁盘读写出错"},         {12345, "系统错误（错误号12345）"},
    };
    for (const auto& [errnum, expected] : cases) {
        // Tags each failure with its errno so a failing loop iteration names its case.
        SCOPED_TRACE(errnum);
        EXPECT_EQ(system_error_text(errnum), QString::fromUtf8(expected));
    }
}

// After an open fails because the folder is missing, the text is Chinese with no Latin letters;
// for a file that opened, it is empty.
TEST(SystemErrors, AFileThatCannotBeOpenedSaysSoInChinese) {
    QTemporaryDir dir;
    QFile missing(dir.filePath("没有的文件夹/a.txt"));
    ASSERT_FALSE(missing.open(QIODevice::WriteOnly));
    EXPECT_EQ(file_error_text(missing), "无法打开文件");
    EXPECT_FALSE(file_error_text(missing).contains(QRegularExpression(QStringLiteral("[A-Za-z]"))));
    QFile fine(dir.filePath("a.txt"));
    ASSERT_TRUE(fine.open(QIODevice::WriteOnly));
    EXPECT_EQ(file_error_text(fine), "");
}

}  // namespace
}  // namespace korvelin
