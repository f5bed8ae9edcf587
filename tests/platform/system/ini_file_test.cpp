// config.ini reading and writing.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>

#include "platform/system/ini_file.h"
#include "platform/system/program_folder.h"

namespace korvelin::testing {
namespace {

// Each test gets a fresh temporary folder; put writes raw bytes to config.ini there and bytes
// reads them back, giving an empty array if the file cannot be opened, so tests compare exact file
// contents including line endings and byte order marks.
class IniFileTest : public ::testing::Test {
protected:
    QString path(const QString& name = QStringLiteral("config.ini")) const { return dir_.filePath(name); }
    void put(const QByteArray& bytes) const {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray bytes() const {
        QFile f(path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QTemporaryDir dir_;
};

// Writing to a missing file creates it with LF endings and no byte order mark: the section header,
// then the key line.
TEST_F(IniFileTest, FirstWriteCreatesFileSectionAndKey) {
    EXPECT_FALSE(ini::exists(path()));
    ASSERT_TRUE(ini::write(path(), "配置", "新宽度", "1024"));
    EXPECT_TRUE(ini::exists(path()));
    EXPECT_EQ(QString::fromUtf8(bytes()), "[配置]\n新宽度=1024\n");
    EXPECT_EQ(ini::read(path(), "配置", "新宽度"), "1024");
}

// A missing file, a missing key in an existing section and a missing section each read as an empty
// string.
TEST_F(IniFileTest, MissingFileSectionOrKeyReadsEmpty) {
    EXPECT_EQ(ini::read(path(), "配置", "新宽度"), "");
    ASSERT_TRUE(ini::write(path(), "配置", "新宽度", "1024"));
    EXPECT_EQ(ini::read(path(), "配置", "新高度"), "");
    EXPECT_EQ(ini::read(path(), "其它", "新宽度"), "");
}

// With CRLF endings, a replaced key keeps its place, and a new key goes after the section's last
// key but before its trailing blank line; comments, blank lines and other sections keep their
// bytes.
TEST_F(IniFileTest, WriteKeepsEveryOtherLine) {
    put("; 本机设置\r\n[其它]\r\nx=1\r\n\r\n[配置]\r\n新宽度=1024\r\n新高度=768\r\n\r\n[后面]\r\ny=2\r\n");
    ASSERT_TRUE(ini::write(path(), "配置", "新宽度", "800"));
    ASSERT_TRUE(ini::write(path(), "配置", "自动启动", "1"));
    EXPECT_EQ(QString::fromUtf8(bytes()),
              "; 本机设置\r\n[其它]\r\nx=1\r\n\r\n[配置]\r\n新宽度=800\r\n新高度=768\r\n自动启动=1\r\n\r\n"
              "[后面]\r\ny=2\r\n");
    EXPECT_EQ(ini::read(path(), "其它", "x"), "1");
    EXPECT_EQ(ini::read(path(), "后面", "y"), "2");
}

// Keys added one at a time are appended in call order.
TEST_F(IniFileTest, WritesInTheDefaultOrderReadBack) {
    const QStringList keys{"新宽度", "新高度", "新顶边", "新左边", "自动启动"};
    const QStringList values{"1024", "768", "48", "256", "1"};
    for (int i = 0; i < keys.size(); ++i) ASSERT_TRUE(ini::write(path(), "配置", keys[i], values[i]));
    for (int i = 0; i < keys.size(); ++i) EXPECT_EQ(ini::read(path(), "配置", keys[i]), values[i]);
    EXPECT_EQ(QString::fromUtf8(bytes()), "[配置]\n新宽度=1024\n新高度=768\n新顶边=48\n新左边=256\n自动启动=1\n");
}

// Section and key names match ignoring case and surrounding blanks, values are trimmed and lose
// their enclosing quotes, and a rewrite keeps the UTF-8 byte order mark.
TEST_F(IniFileTest, ReadingToleratesBlanksCaseQuotesAndBom) {
    put("\xEF\xBB\xBF[ Config ]\n  Width =  800  \nquoted=\"a b\"\n");
    EXPECT_EQ(ini::read(path(), "config", "WIDTH"), "800");
    EXPECT_EQ(ini::read(path(), "CONFIG", "quoted"), "a b");
    ASSERT_TRUE(ini::write(path(), "config", "width", "900"));
    EXPECT_TRUE(bytes().startsWith("\xEF\xBB\xBF")) << "the byte order mark stays";
    EXPECT_EQ(ini::read(path(), "Config", "Width"), "900");
}

// A line with no '=', an unclosed bracket, an empty key and a commented-out key are never taken as
// keys, so 新宽度 reads empty; after the write, every line before "[]" keeps its exact bytes.
TEST_F(IniFileTest, DamagedAndOddLinesAreKeptAndIgnored) {
    const QByteArray damaged = "garbage without equals\n[unclosed\n=no key\n[配置]\n新宽度\n新高度=768\n[]\n;新宽度=1\n";
    put(damaged);
    EXPECT_EQ(ini::read(path(), "配置", "新宽度"), "");
    EXPECT_EQ(ini::read(path(), "配置", "新高度"), "768");
    ASSERT_TRUE(ini::write(path(), "配置", "新宽度", "1024"));
    EXPECT_EQ(ini::read(path(), "配置", "新宽度"), "1024");
    EXPECT_TRUE(bytes().startsWith(damaged.left(damaged.indexOf("[]"))));
}

// Since the key holds no '=', reading back the whole value shows that only the first '=' splits
// key from value, and the quote is stored without escaping.
TEST_F(IniFileTest, ValueWithQuoteOrEqualsIsStoredAsGiven) {
    ASSERT_TRUE(ini::write(path(), "配置", "店名", "老王's 店=好"));
    EXPECT_EQ(ini::read(path(), "配置", "店名"), "老王's 店=好");
}

// A line break in the value, '=' in the key, ']' in the section name and an empty key each make
// write return false without touching the file.
TEST_F(IniFileTest, WhatCannotBeStoredOnOneLineIsRefusedAndChangesNothing) {
    ASSERT_TRUE(ini::write(path(), "配置", "新宽度", "1024"));
    const QByteArray before = bytes();
    EXPECT_FALSE(ini::write(path(), "配置", "新宽度", "1\n[配置]"));
    EXPECT_FALSE(ini::write(path(), "配置", "a=b", "1"));
    EXPECT_FALSE(ini::write(path(), "配]置", "k", "1"));
    EXPECT_FALSE(ini::write(path(), "配置", "", "1"));
    EXPECT_EQ(bytes(), before);
}

// A failed write converts to false, and its reason carries the full path; a successful write has
// an empty reason.
TEST_F(IniFileTest, UnwritableFolderReportsFailure) {
    const QString file = dir_.filePath("no/such/folder/config.ini");
    const IoResult result = ini::write(file, "配置", "新宽度", "1");
    EXPECT_FALSE(result);
    EXPECT_EQ(result.reason(), "无法写入文件 " + file) << "the operator is told which file";
    EXPECT_TRUE(ini::write(path(), "配置", "新宽度", "1").reason().isEmpty());
}

// A file that is not UTF-8 but decodes as GBK is read; after a write the whole file is stored as
// UTF-8 with its CRLF endings kept.
TEST_F(IniFileTest, LegacyGbkFileIsReadAndRewrittenAsUtf8) {
    QStringEncoder gbk("GBK");
    // Without a GBK codec in this Qt build the test cannot produce its input, so it stops here.
    ASSERT_TRUE(gbk.isValid());
    put(gbk.encode(QStringLiteral("[配置]\r\n新宽度=640\r\n")));
    EXPECT_EQ(ini::read(path(), "配置", "新宽度"), "640");
    ASSERT_TRUE(ini::write(path(), "配置", "新高度", "480"));
    EXPECT_EQ(QString::fromUtf8(bytes()), "[配置]\r\n新宽度=640\r\n新高度=480\r\n");
}

// The list form updates the existing 新高度 in place and appends the new keys in list order; one
// invalid key rejects the whole batch, leaving the bytes unchanged.
TEST_F(IniFileTest, SeveralKeysInOneWriteKeepTheirOrderAndAreAllOrNothing) {
    put("[配置]\r\n新高度=1\r\n");
    ASSERT_TRUE(ini::write(path(), "配置", {{"新宽度", "800"}, {"新高度", "600"}, {"新顶边", "5"}}));
    EXPECT_EQ(QString::fromUtf8(bytes()), "[配置]\r\n新高度=600\r\n新宽度=800\r\n新顶边=5\r\n");
    const QByteArray before = bytes();
    EXPECT_FALSE(ini::write(path(), "配置", {{"新宽度", "1"}, {"坏=键", "2"}}));
    EXPECT_EQ(bytes(), before);
}

TEST_F(IniFileTest, LinesAWriteDoesNotTouchKeepTheirBytesInAFileThatIsNotText) {
    // Neither UTF-8 nor GBK: read with substitutes, but never written back with them.
    const QByteArray damaged("\x80\xff junk\n[配置]\n新宽度=1\nname=\xfe\x80\xff\n", 38);
    // Read still finds the key despite the undecodable bytes, and the write changes only the
    // edited line, so all other lines keep their original bytes.
    put(damaged);
    EXPECT_EQ(ini::read(path(), "配置", "新宽度"), "1");
    ASSERT_TRUE(ini::write(path(), "配置", "新宽度", "800"));
    QByteArray expected = damaged;
    expected.replace("新宽度=1", "新宽度=800");
    EXPECT_EQ(bytes(), expected);
}

// set_program_folder drops a trailing slash and config_file appends config.ini to the folder; an
// empty argument falls back to a non-empty folder, also without a trailing slash.
TEST(ProgramFolder, ConfigFileLiesInTheProgramFolder) {
    set_program_folder("/opt/shop/");
    EXPECT_EQ(program_folder(), "/opt/shop");
    EXPECT_EQ(config_file(), "/opt/shop/config.ini");
    set_program_folder({});
    EXPECT_FALSE(program_folder().isEmpty());
    EXPECT_FALSE(program_folder().endsWith('/'));
}

}  // namespace
}  // namespace korvelin::testing
