// Opening the main window: config.ini, geometry, start-up option, caption, database and settings.

#include <QFile>
#include <QLabel>
#include <QWindow>
#include <QToolButton>

#include "app/main_window.h"
#include "common/window_geometry.h"
#include "data/database_files.h"
#include "main_window_fixture.h"
#include "platform/database/database_connection.h"
#include "platform/system/ini_file.h"
#include "platform/system/program_folder.h"
#include "support/shown_text.h"

namespace korvelin::testing {
namespace {

// Reads one key of the config file's section as plain text, so the tests compare exact strings.
// The damaged-file test expects a key the file lacks to compare equal to an empty QString.
QString config(const QString& key) { return ini::read(config_file(), kConfigSection, key); }

// Returns the label's text as it was set. The test with a tagged shop name uses shown_text
// instead, because a label may show markup differently from the text it holds.
QString shop_label(MainWindow& w) {
    return w.control<QLabel>(QStringLiteral("透明标签_销售店"))->text();
}

using MainWindowOpeningTest = MainWindowTest;

// On the first start there is no config file. Opening creates it with the default values and
// places the window by them. Left goes to x and top goes to y, so left 256 and top 48 give the
// position (256, 48).
TEST_F(MainWindowOpeningTest, FirstStartCreatesConfigWithDefaultsAndUsesThem) {
    ASSERT_FALSE(ini::exists(config_file()));
    MainWindow* w = open<MainWindow>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(config(kConfigWidthKey), QStringLiteral("1024"));
    EXPECT_EQ(config(kConfigHeightKey), QStringLiteral("768"));
    EXPECT_EQ(config(kConfigTopKey), QStringLiteral("48"));
    EXPECT_EQ(config(kConfigLeftKey), QStringLiteral("256"));
    EXPECT_EQ(config(kConfigAutoStartKey), QStringLiteral("1"));
    EXPECT_EQ(w->size(), QSize(1024, 768));
    EXPECT_EQ(w->pos(), QPoint(256, 48));
    EXPECT_TRUE(state().shell.auto_start);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(dialogs.messages().empty());
}

// The shop name read from the sales database reaches both the shared settings and the label, which
// wraps it in 【】. The minimum stock read here is 5, the value the test database starts with.
TEST_F(MainWindowOpeningTest, OpeningSetsTheShellVariablesAndShowsTheShop) {
    MainWindow* w = open<MainWindow>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(state().shell.window_ready, 1);
    EXPECT_EQ(state().shell.sale_remark, QStringLiteral("备注"));
    EXPECT_EQ(state().shell.database_file, QStringLiteral("/dumodb/dumoxs.mdb"));
    // The first main window of a run has nobody logged in: an empty caption, and a title bar
    // that shows nothing (not the program's name, which Qt puts into an empty title).
    EXPECT_TRUE(w->caption().isEmpty());
    // Asserted first so that the title check below never dereferences a null window handle.
    ASSERT_NE(w->windowHandle(), nullptr);
    EXPECT_EQ(w->windowHandle()->title(), kEmptyCaptionTitle);
    EXPECT_EQ(state().settings.shop_name, QStringLiteral("农资肥料销售店"));
    EXPECT_EQ(state().settings.printer_type, QStringLiteral("A4打印机"));
    EXPECT_EQ(state().settings.minimum_stock, 5);
    EXPECT_EQ(shop_label(*w), QStringLiteral("【农资肥料销售店】"));
}

TEST_F(MainWindowOpeningTest, ControlsCarryTheirDesignedTexts) {
    MainWindow* w = open<MainWindow>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->control<QToolButton>(QStringLiteral("超级按钮2"))->text(), QStringLiteral("计算配方销售"));
    EXPECT_EQ(w->control<QToolButton>(QStringLiteral("超级按钮1"))->text(), QStringLiteral("选择品种销售"));
    EXPECT_EQ(w->control<QToolButton>(QStringLiteral("超级按钮3"))->text(), QStringLiteral("销售后台管理"));
    EXPECT_EQ(w->control<QLabel>(QStringLiteral("透明标签1"))->text(), QStringLiteral("Korvelin"));
    // These three flags are expected on for the main window: it can be resized, dragged from
    // anywhere, and closed by Esc.
    EXPECT_TRUE(w->resizable());
    EXPECT_TRUE(w->drag_anywhere());
    EXPECT_TRUE(w->escape_closes());
}

// A window title set before opening, as after a login, becomes both the caption and the title the
// window manager shows.
TEST_F(MainWindowOpeningTest, CaptionIsTheWindowTitleAfterALogin) {
    state().shell.window_title = QStringLiteral("Korvelin - 登录用户 : 张三");
    MainWindow* w = open<MainWindow>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->caption(), QStringLiteral("Korvelin - 登录用户 : 张三"));
    EXPECT_EQ(w->windowHandle()->title(), QStringLiteral("Korvelin - 登录用户 : 张三"));
}

// Stored width 800, height 600, top 10 and left 20 give size (800, 600) and position (20, 10).
// Start-up option "0" turns auto_start off.
TEST_F(MainWindowOpeningTest, StoredGeometryAndStartUpOptionAreUsed) {
    ASSERT_TRUE(write_default_config());
    ASSERT_TRUE(write_config_key(kConfigWidthKey, QStringLiteral("800")));
    ASSERT_TRUE(write_config_key(kConfigHeightKey, QStringLiteral("600")));
    ASSERT_TRUE(write_config_key(kConfigTopKey, QStringLiteral("10")));
    ASSERT_TRUE(write_config_key(kConfigLeftKey, QStringLiteral("20")));
    ASSERT_TRUE(write_config_key(kConfigAutoStartKey, QStringLiteral("0")));
    MainWindow* w = open<MainWindow>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->size(), QSize(800, 600));
    EXPECT_EQ(w->pos(), QPoint(20, 10));
    EXPECT_FALSE(state().shell.auto_start);
    // An existing file is not reset to the defaults.
    EXPECT_EQ(config(kConfigAutoStartKey), QStringLiteral("0"));
}

TEST_F(MainWindowOpeningTest, StartUpOptionIsOnOnlyForExactlyOne) {
    // The lambda lets an ASSERT end only the current case. The window is still closed by the call
    // after it, so the next open starts from nothing. Expected results: "1" and " 1" are on; "01",
    // "yes" and "" are off.
    for (const char* text : {"1", " 1", "01", "yes", ""}) {
        [&] {
            ASSERT_TRUE(write_default_config());
            ASSERT_TRUE(write_config_key(kConfigAutoStartKey, QString::fromUtf8(text)));
            open<MainWindow>();
            // The INI layer drops the blanks around a value, so " 1" reads as "1".
            const bool expected = QString::fromUtf8(text).trimmed() == QStringLiteral("1");
            EXPECT_EQ(state().shell.auto_start, expected) << text;
        }();
        WindowManager::instance().close_all_windows_now();
    }
}

// A non-numeric top and an empty left each read as 0. The size keeps the defaults that
// write_default_config stored.
TEST_F(MainWindowOpeningTest, UnreadablePositionKeysPlaceTheWindowAtZero) {
    ASSERT_TRUE(write_default_config());
    ASSERT_TRUE(write_config_key(kConfigTopKey, QStringLiteral("顶")));
    ASSERT_TRUE(write_config_key(kConfigLeftKey, QString()));
    MainWindow* w = open<MainWindow>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->pos(), QPoint(0, 0));
    EXPECT_EQ(w->size(), QSize(1024, 768));
}

// auto_start is 0, and the test later checks that it survives every write-back. Each move or
// resize is only written once settle has delivered its events.
TEST_F(MainWindowOpeningTest, OpeningWritesTheGeometryBackAndMovesKeepItUpToDate) {
    ASSERT_TRUE(write_default_config());
    ASSERT_TRUE(write_config_key(kConfigAutoStartKey, QStringLiteral("0")));
    MainWindow* w = open<MainWindow>();
    ASSERT_NE(w, nullptr);
    w->move(300, 120);
    settle();
    EXPECT_EQ(config(kConfigLeftKey), QStringLiteral("300"));
    EXPECT_EQ(config(kConfigTopKey), QStringLiteral("120"));
    w->resize(900, 700);
    settle();
    EXPECT_EQ(config(kConfigWidthKey), QStringLiteral("900"));
    EXPECT_EQ(config(kConfigHeightKey), QStringLiteral("700"));
    EXPECT_EQ(config(kConfigAutoStartKey), QStringLiteral("0"));
}

// Halving the designed 1024×768 to 512×384 halves every coordinate by integer division. Going back
// to 1024×768 must give the designed rectangle exactly, which means scaling starts from the
// designed geometry each time and does not build on the last scaled one.
TEST_F(MainWindowOpeningTest, ResizingRescalesTheControls) {
    MainWindow* w = open<MainWindow>();
    ASSERT_NE(w, nullptr);
    QToolButton* button = w->control<QToolButton>(QStringLiteral("超级按钮1"));
    const QRect designed = button->geometry();
    w->resize(512, 384);
    settle();
    EXPECT_EQ(button->geometry(), QRect(designed.x() / 2, designed.y() / 2, designed.width() / 2,
                                        designed.height() / 2));
    w->resize(1024, 768);
    settle();
    EXPECT_EQ(button->geometry(), designed);
}

// Two cases. The first is raw bytes that hold no readable section. The second is a readable file
// whose width is "abc". Both must open at the default size and position and rewrite the width as
// "1024".
TEST_F(MainWindowOpeningTest, DamagedConfigStillShowsAUsableWindow) {
    const QByteArray cases[] = {QByteArray("\xfe\xff\x00\x93garbage\x80", 12),
                                QByteArray("[配置]\n新宽度=abc\n新高度=768\n新顶边=48\n新左边=256\n自动启动=0\n")};
    for (const QByteArray& bytes : cases) {
        SCOPED_TRACE(bytes.toStdString());
        [&] {
            {
                QFile f(config_file());
                ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
                f.write(bytes);
            }
            MainWindow* w = open<MainWindow>();
            ASSERT_NE(w, nullptr);
            EXPECT_TRUE(w->isVisible());
            EXPECT_EQ(w->size(), QSize(1024, 768));
            EXPECT_EQ(w->pos(), QPoint(256, 48));
            EXPECT_EQ(config(kConfigWidthKey), QStringLiteral("1024"));
            // The start-up option is left as it was (absent from the damaged file).
            EXPECT_EQ(config(kConfigAutoStartKey), bytes.startsWith("[") ? QStringLiteral("0") : QString());
        }();
        WindowManager::instance().close_all_windows_now();
    }
}

// The design size is the size at opening, 1024×768 from the defaults.
TEST_F(MainWindowOpeningTest, MainButtonsKeepTheirCaptionReadableWhenScaledDown) {
    MainWindow* w = open<MainWindow>();
    ASSERT_NE(w, nullptr);
    const QSize client_at_design = w->size();
    for (const QSize size : {QSize(700, 500), QSize(512, 384), QSize(1024, 768), QSize(1400, 1000)}) {
        SCOPED_TRACE(size.width());
        w->resize(size);
        settle();
        // The float-through-double steps mirror the scaler's own arithmetic, so the sizes match it
        // to the pixel. For 700×500: sx = 700/1024 ≈ 0.6836, and 240·sx ≈ 164.06 gives 164. sy =
        // 500/768 ≈ 0.6510, and 130·sy ≈ 84.6 gives 84.
        const float sx = static_cast<float>(static_cast<double>(size.width()) / client_at_design.width());
        const float sy = static_cast<float>(static_cast<double>(size.height()) / client_at_design.height());
        for (const char* name : {"超级按钮1", "超级按钮2", "超级按钮3"}) {
            SCOPED_TRACE(name);
            QToolButton* button = w->control<QToolButton>(QString::fromUtf8(name));
            // The scaler's rectangle, exactly: only the picture inside gives way.
            EXPECT_EQ(button->height(), static_cast<int>(130 * static_cast<double>(sy)));
            EXPECT_EQ(button->width(), static_cast<int>(240 * static_cast<double>(sx)));
            // The caption must fit inside the scaled height, while the icon shrinks but never
            // vanishes or grows past 48. At full height or more the icon keeps its designed 48×48.
            EXPECT_LE(button->sizeHint().height(), button->height()) << "the caption is cut";
            EXPECT_GT(button->iconSize().height(), 0);
            EXPECT_LE(button->iconSize().height(), 48);
            if (size.height() >= 768) {
                EXPECT_EQ(button->iconSize(), QSize(48, 48));
            }
        }
    }
}

// With the shop-name row deleted, the name reads as empty and the label shows just the brackets.
// No message box appears.
TEST_F(MainWindowOpeningTest, MissingShopNameRowShowsEmptyBrackets) {
    {
        DatabaseConnection c;
        ASSERT_TRUE(c.connect(folder.sales_database(), kDatabasePassword));
        ASSERT_TRUE(c.execute(QStringLiteral("delete from 标记 where 名称=?"), {QStringLiteral("肥料店名称")}));
    }
    MainWindow* w = open<MainWindow>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(shop_label(*w), QStringLiteral("【】"));
    EXPECT_TRUE(dialogs.messages().empty());
}

// A label takes a text that looks like markup for markup: the shop's name saved as "<b>批发</b>"
// would show bold without its tags, while the receipt prints it as saved.
TEST_F(MainWindowOpeningTest, ShopNameHoldingTagsShowsAsSaved) {
    // The tagged name is stored unchanged, and shown_text checks what is actually displayed, tags
    // included, not the label's rich-text rendering.
    const QString name = QStringLiteral("<b>批发</b>");
    {
        DatabaseConnection c;
        ASSERT_TRUE(c.connect(folder.sales_database(), kDatabasePassword));
        ASSERT_TRUE(c.execute(QStringLiteral("update 标记 set 内容=? where 名称=?"), {name, QStringLiteral("肥料店名称")}));
    }
    MainWindow* w = open<MainWindow>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(state().settings.shop_name, name);
    EXPECT_EQ(shown_text(*w->control<QLabel>(QStringLiteral("透明标签_销售店"))), QStringLiteral("【<b>批发</b>】"));
}

// How the sales database is spoiled before the main window opens.
enum class Spoil { missing, damaged, wrong_key, locked };

// Parameterised on how the sales database is spoiled before opening.
class MainWindowDatabaseFailureTest : public MainWindowTest,
                                      public ::testing::WithParamInterface<Spoil> {};

// An unreadable or absent file gives an empty array. A missing database therefore compares equal
// before and after opening.
QByteArray file_bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST_P(MainWindowDatabaseFailureTest, MessageAndEndOfProgramWithTheFileUntouched) {
    const QString path = folder.sales_database();
    // Declared outside the switch so that, in the locked case, its lock lasts through
    // open<MainWindow> and ends only when the test ends.
    DatabaseConnection holder;  // keeps the file locked for the locked case
    switch (GetParam()) {
        case Spoil::missing:
            ASSERT_TRUE(QFile::remove(path));
            break;
        case Spoil::damaged: {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // A fixed, repeatable fill of 8192 bytes over the whole file, the same on every run.
            QByteArray junk(8192, '\0');
            for (int i = 0; i < junk.size(); ++i) junk[i] = static_cast<char>((i * 7919 + 13) % 251);
            f.write(junk);
            break;
        }
        // Builds a real database under another password and puts it in place of the sales file, so
        // the file exists and is well formed but does not accept kDatabasePassword.
        case Spoil::wrong_key: {
            DatabaseConnection other;
            const QString other_file = folder.path() + QStringLiteral("/other.mdb");
            ASSERT_TRUE(other.connect_creating(other_file, QStringLiteral("abc0000000")));
            ASSERT_TRUE(other.execute(QStringLiteral("create table t (a text)")));
            other.disconnect();
            ASSERT_TRUE(QFile::remove(path));
            ASSERT_TRUE(QFile::rename(other_file, path));
            break;
        }
        case Spoil::locked:
            ASSERT_TRUE(holder.connect(path, kDatabasePassword));
            // Exclusive locking mode, an exclusive transaction and a write that is never committed
            // keep every other connection out until holder is destroyed.
            ASSERT_TRUE(holder.execute(QStringLiteral("PRAGMA locking_mode = EXCLUSIVE")));
            ASSERT_TRUE(holder.execute(QStringLiteral("begin exclusive")));
            ASSERT_TRUE(holder.execute(QStringLiteral("update 标记 set 内容=内容")));
            break;
    }
    // The existence and bytes of the file are taken after spoiling, so the checks below prove that
    // opening changed nothing.
    const bool existed = QFile::exists(path);
    const QByteArray before = file_bytes(path);

    open<MainWindow>();

    // program_ends and exit_code come from the process-exit hook the fixture installs, so ending
    // the program is counted instead of ending the test run.
    EXPECT_EQ(program_ends, 1);
    EXPECT_EQ(exit_code, 0);
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages()[0].text, QStringLiteral("数据库连接失败"));
    EXPECT_EQ(dialogs.messages()[0].title, QStringLiteral("信息："));
    EXPECT_EQ(dialogs.messages()[0].icon, MessageIcon::none);
    // No setting was read, and the window never became ready to store geometry.
    EXPECT_TRUE(state().settings.shop_name.isEmpty());
    EXPECT_EQ(QFile::exists(path), existed);
    EXPECT_EQ(file_bytes(path), before);
}

// The name generator turns each case into a readable test name. The return after the switch only
// covers a value outside the four listed.
INSTANTIATE_TEST_SUITE_P(Files, MainWindowDatabaseFailureTest,
                         ::testing::Values(Spoil::missing, Spoil::damaged, Spoil::wrong_key, Spoil::locked),
                         [](const auto& info) {
                             switch (info.param) {
                                 case Spoil::missing: return std::string("Missing");
                                 case Spoil::damaged: return std::string("Damaged");
                                 case Spoil::wrong_key: return std::string("WrongKey");
                                 case Spoil::locked: return std::string("Locked");
                             }
                             return std::string("Unknown");
                         });

}  // namespace
}  // namespace korvelin::testing
