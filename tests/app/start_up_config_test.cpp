// config.ini: the defaults, reading keys as numbers, and the shared geometry's writes.

#include <gtest/gtest.h>

#include <QFile>

#include "common/program_state.h"
#include "common/window_geometry.h"
#include "platform/system/ini_file.h"
#include "platform/system/program_folder.h"
#include "platform/widgets/window.h"
#include "support/temp_program_folder.h"

namespace korvelin::testing {
namespace {

class ConfigTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder.ok()); }
    // window_ready is shared program state that the geometry test switches on. Putting it back to
    // 0 keeps later tests from writing geometry they did not ask for.
    void TearDown() override { state().shell.window_ready = 0; }
    // Reads the stored text itself, so the geometry test checks exactly what was written rather
    // than a converted number.
    static QString key(const QString& k) { return ini::read(config_file(), kConfigSection, k); }
    TempProgramFolder folder{false};
};

TEST_F(ConfigTest, DefaultsAreTheFiveKeysInOrder) {
    ASSERT_TRUE(write_default_config());
    QFile file(config_file());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    const QStringList keys = {QStringLiteral("新宽度=1024"), QStringLiteral("新高度=768"),
                              QStringLiteral("新顶边=48"), QStringLiteral("新左边=256"),
                              QStringLiteral("自动启动=1")};
    // Each key is searched in the file text and must sit after the one before. A missing key gives
    // indexOf -1, which already fails against the starting -1, so absence and wrong order both
    // fail.
    qsizetype last = -1;
    for (const QString& k : keys) {
        const qsizetype at = text.indexOf(k);
        EXPECT_GT(at, last) << k.toStdString() << " missing or out of order in\n" << text.toStdString();
        last = at;
    }
}

struct StoredNumberCase {
    const char* stored;  // nullptr: the key is missing
    int expected;
};

class StoredNumberTest : public ConfigTest, public ::testing::WithParamInterface<StoredNumberCase> {};

TEST_P(StoredNumberTest, KeyReadsAsInteger) {
    // Writing the top key first makes the config file exist, so the missing-width case reads a
    // missing key in an existing file. A missing file is covered by its own test.
    ASSERT_TRUE(ini::write(config_file(), kConfigSection, kConfigTopKey, QStringLiteral("1")));
    if (GetParam().stored) {
        ASSERT_TRUE(ini::write(config_file(), kConfigSection, kConfigWidthKey,
                               QString::fromUtf8(GetParam().stored)));
    }
    EXPECT_EQ(read_config_number(kConfigWidthKey), GetParam().expected);
}

// read_config_number takes the leading integer of the text: 800.7 gives 800, 640px gives 640 and
// -120 keeps its sign. Empty or non-numeric text gives 0.
INSTANTIATE_TEST_SUITE_P(Texts, StoredNumberTest,
                         ::testing::Values(StoredNumberCase{nullptr, 0}, StoredNumberCase{"", 0},
                                           StoredNumberCase{"宽", 0}, StoredNumberCase{"800", 800},
                                           StoredNumberCase{"800.7", 800},
                                           StoredNumberCase{"-120", -120},
                                           StoredNumberCase{"640px", 640}));

// Reading a key from a folder without config.ini gives 0 and must leave no file behind.
TEST_F(ConfigTest, MissingFileReadsZeroAndIsNotCreatedByReading) {
    EXPECT_EQ(read_config_number(kConfigHeightKey), 0);
    EXPECT_FALSE(ini::exists(config_file()));
}

TEST_F(ConfigTest, GeometryIsWrittenOnlyWhenTheWindowIsReady) {
    Window window;
    window.set_resizable(true);
    window.resize(640, 480);
    window.move(30, 40);
    // While window_ready is 0 the save writes nothing, not even an empty file. At 1 it writes size
    // and position, x as the left key and y as the top key, and leaves the auto-start key alone.
    state().shell.window_ready = 0;
    save_window_geometry(window);
    EXPECT_FALSE(ini::exists(config_file()));
    state().shell.window_ready = 1;
    save_window_geometry(window);
    EXPECT_EQ(key(kConfigWidthKey), QStringLiteral("640"));
    EXPECT_EQ(key(kConfigHeightKey), QStringLiteral("480"));
    EXPECT_EQ(key(kConfigTopKey), QStringLiteral("40"));
    EXPECT_EQ(key(kConfigLeftKey), QStringLiteral("30"));
    EXPECT_TRUE(key(kConfigAutoStartKey).isEmpty());
}

TEST_F(ConfigTest, StoredGeometryIsAppliedToTheWindow) {
    ASSERT_TRUE(write_config_key(kConfigWidthKey, QStringLiteral("700")));
    ASSERT_TRUE(write_config_key(kConfigHeightKey, QStringLiteral("500")));
    ASSERT_TRUE(write_config_key(kConfigTopKey, QStringLiteral("12")));
    ASSERT_TRUE(write_config_key(kConfigLeftKey, QStringLiteral("34")));
    Window window;
    window.set_resizable(true);
    // The stored left value becomes x and the stored top value becomes y, matching what the save
    // writes.
    apply_stored_geometry(window);
    EXPECT_EQ(window.size(), QSize(700, 500));
    EXPECT_EQ(window.pos(), QPoint(34, 12));
}

}  // namespace
}  // namespace korvelin::testing
