// The work-window frame: window_ready, the shared stored geometry (and its repair), the layout
// each window keeps for itself, and the connection that ends the program on failure.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QToolButton>

#include "common/program_state.h"
#include "common/window_geometry.h"
#include "common/work_window.h"
#include "data/database_files.h"
#include "platform/database/database_connection.h"
#include "platform/system/ini_file.h"
#include "platform/system/program_folder.h"
#include "platform/database/record_set.h"
#include "platform/widgets/window_manager.h"
#include "support/scripted_responder.h"
#include "support/temp_program_folder.h"

namespace korvelin::testing {

// Two work windows on one form, as the selection window and the bill window opened over it.
class FrameWindow : public WorkWindow {
    Q_OBJECT
public:
    // Every FrameWindow, and each OverFrameWindow derived from it, passes the same form name to
    // WorkWindow, so both are built from one form and read one stored geometry.
    FrameWindow() : WorkWindow(QStringLiteral("main_window")) {}
    // Holds the shared window_ready flag as read inside created(); -1 means created() never ran,
    // and the first test expects 0 here with 1 after open returns.
    int ready_during_created = -1;
    bool connected = false;
    // Shared by every instance: tests set it to a missing path to force a failure or to a chosen
    // database, and SetUp clears it.
    static inline QString database = {};  // empty: the sales database

protected:
    void created() override {
        // begin_opening and end_opening bracket the connection; when connect_or_end fails, the
        // early return skips end_opening, so window_ready never reaches 1.
        begin_opening();
        ready_during_created = state().shell.window_ready;
        const QString file = database.isEmpty() ? sales_database_path() : database;
        // records_ is passed with the connection so it can be attached on success; on failure the
        // failure test sees one message and one call to the process-exit hook.
        connected = connect_or_end(connection_, file, kDatabasePassword, {&records_},
                                   kSetConnectionFailedMessage);
        if (!connected) return;
        end_opening();
    }

private:
    DatabaseConnection connection_;
    RecordSet records_;
};

// Behaves exactly like FrameWindow but is a separate type, so a second window can be opened over
// the first.
class OverFrameWindow : public FrameWindow {
    Q_OBJECT
};

namespace {

// A missing key reads as an empty string, which the tests use to show that a key was never
// written.
QString config(const QString& key) { return ini::read(config_file(), kConfigSection, key); }

// A file that cannot be opened reads as empty bytes, so comparisons still run.
QByteArray file_bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void put_file(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    // Truncates first, so each case replaces the whole config file; an ASSERT failure in this void
    // helper returns only from the helper.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

class WorkWindowTest : public ::testing::Test {
protected:
    // The folder is checked before the program state is set up, and the process-exit hook is
    // replaced with a counter, so a connection failure can be seen and the test carries on.
    void SetUp() override {
        ASSERT_TRUE(folder.ok());
        init_program_variables();
        FrameWindow::database.clear();
        WindowManager::instance().set_process_exit([this](int) { ++program_ends; });
    }
    void TearDown() override {
        // Windows are closed while the counter hook and the program state still exist, and only
        // then are those removed.
        WindowManager::instance().close_all_windows_now();
        WindowManager::instance().set_process_exit(nullptr);
        free_program_variables();
    }
    // Runs pending events, then the deferred deletions of closed windows, then any events those
    // deletions posted; saves and relayouts after a move, resize or close are visible only after
    // this.
    static void settle() {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    // Writes all five keys with auto-start set to 0, so later checks can show that saving touches
    // the four geometry keys and leaves auto-start alone; the values are raw text, so unusable
    // ones can be stored as well.
    void store_geometry(const char* width, const char* height, const char* top, const char* left) {
        ASSERT_TRUE(ini::write(config_file(), kConfigSection,
                               {{kConfigWidthKey, QString::fromUtf8(width)},
                                {kConfigHeightKey, QString::fromUtf8(height)},
                                {kConfigTopKey, QString::fromUtf8(top)},
                                {kConfigLeftKey, QString::fromUtf8(left)},
                                {kConfigAutoStartKey, QStringLiteral("0")}}));
    }

    TempProgramFolder folder;
    ScriptedResponder dialogs;
    // Counts calls to the process-exit hook; it stays 0 unless a window ends the program.
    int program_ends = 0;
};

TEST_F(WorkWindowTest, OpensAtTheStoredGeometryAndSavesMovesOnceReady) {
    store_geometry("800", "600", "10", "20");
    FrameWindow* w = open<FrameWindow>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->ready_during_created, 0);
    EXPECT_EQ(state().shell.window_ready, 1);
    EXPECT_EQ(w->size(), QSize(800, 600));
    // Top 10 and left 20 give pos (20, 10), because left is x and top is y; after move(30, 40) the
    // saved left is 30 and top is 40.
    EXPECT_EQ(w->pos(), QPoint(20, 10));
    EXPECT_TRUE(w->resizable());
    w->move(30, 40);
    w->resize(700, 500);
    settle();
    EXPECT_EQ(config(kConfigWidthKey), "700");
    EXPECT_EQ(config(kConfigHeightKey), "500");
    EXPECT_EQ(config(kConfigTopKey), "40");
    EXPECT_EQ(config(kConfigLeftKey), "30");
    EXPECT_EQ(config(kConfigAutoStartKey), "0");
    EXPECT_TRUE(dialogs.messages().empty());
}

TEST_F(WorkWindowTest, OnlyTheMainWindowCreatesConfig) {
    FrameWindow* w = open<FrameWindow>();
    ASSERT_NE(w, nullptr);
    // No file: the geometry reads 0 x 0, which opens at the defaults; only they are written.
    EXPECT_EQ(w->size(), QSize(1024, 768));
    EXPECT_EQ(config(kConfigWidthKey), "1024");
    EXPECT_EQ(config(kConfigAutoStartKey), "");
}

TEST_F(WorkWindowTest, AWindowOpenedOverAnotherLeavesItItsLayout) {
    store_geometry("1024", "768", "0", "0");
    FrameWindow* below = open<FrameWindow>();
    ASSERT_NE(below, nullptr);
    QToolButton* button = below->control<QToolButton>(QStringLiteral("超级按钮1"));
    // The button's rectangle at the stored 1024x768 is the base for the halved rectangle checked
    // after the resize.
    const QRect designed = button->geometry();
    OverFrameWindow* over = open<OverFrameWindow>();
    ASSERT_NE(over, nullptr);
    // The program-wide record belongs to the window created last ...
    ASSERT_TRUE(state().shell.control_layout.has_value());
    // Equal handle pointers show that the shared record holds the entries of the window created
    // last.
    EXPECT_EQ(state().shell.control_layout->entries[0].handle.data(),
              over->recorded_layout()->entries[0].handle.data());
    over->close_window();
    settle();
    // ... yet the window beneath still scales by its own.
    below->resize(512, 384);
    settle();
    // Going from 1024x768 to 512x384 halves every coordinate, using integer division; for example,
    // a designed x of 101 is expected to become 50.
    EXPECT_EQ(button->geometry(), QRect(designed.x() / 2, designed.y() / 2, designed.width() / 2,
                                        designed.height() / 2));
}

TEST_F(WorkWindowTest, ConnectionFailureShowsTheWindowsMessageAndEndsTheProgram) {
    // A path under a folder that does not exist makes the connection fail.
    FrameWindow::database = folder.path() + QStringLiteral("/no/such.mdb");
    open<FrameWindow>();
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages()[0].text, "数据库连接失败");
    EXPECT_EQ(dialogs.messages()[0].title, "信息：");
    EXPECT_EQ(program_ends, 1);
    // Since window_ready does not reach 1, end_opening was skipped after the failure.
    EXPECT_NE(state().shell.window_ready, 1) << "geometry is not saved by a window that failed";
}

TEST_F(WorkWindowTest, ConnectOrReportGoesOn) {
    DatabaseConnection connection;
    RecordSet records;
    // Unlike connect_or_end, this shows the same message but only returns false without calling
    // the exit hook, and the same connection and record set can then connect to a good file.
    EXPECT_FALSE(connect_or_report(connection, folder.path() + QStringLiteral("/none.mdb"),
                                   kDatabasePassword, {&records}));
    EXPECT_EQ(dialogs.last_text(), "数据库连接失败");
    EXPECT_EQ(program_ends, 0);
    EXPECT_TRUE(connect_or_report(connection, folder.sales_database(), kDatabasePassword, {&records}));
    EXPECT_TRUE(records.open(QStringLiteral("select * from 标记")));
}

// A stored geometry nobody could use opens at the defaults and writes back the four geometry
// keys only; everything else in the file keeps its bytes.
TEST_F(WorkWindowTest, UnusableStoredGeometryOpensAtTheDefaults) {
    struct Case {
        const char* name;
        QByteArray file;  // empty: no config.ini at all
    };
    const Case cases[] = {
        {"random bytes", QByteArray("\x93\xfe\x01[\xff\xc3\x28=\x80\x81\n\xfe\xfe\xa0x=1\n", 18)},
        {"width not a number", "[配置]\n新宽度=abc\n新高度=768\n新顶边=48\n新左边=256\n自动启动=0\n"},
        {"width below 50", "[配置]\n新宽度=49\n新高度=768\n新顶边=48\n新左边=256\n自动启动=0\n"},
        {"height below 50", "[配置]\n新宽度=1024\n新高度=0\n新顶边=48\n新左边=256\n自动启动=0\n"},
        {"off every screen", "[配置]\n新宽度=800\n新高度=600\n新顶边=20000\n新左边=30000\n自动启动=0\n"},
        {"left of every screen", "[配置]\n新宽度=800\n新高度=600\n新顶边=0\n新左边=-900\n自动启动=0\n"},
    };
    // Each case runs inside a lambda, so an ASSERT failure ends only that case; all windows are
    // closed afterwards, so the next open reads its new file afresh.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        [&] {
            put_file(config_file(), c.file);
            FrameWindow* w = open<FrameWindow>();
            ASSERT_NE(w, nullptr);
            EXPECT_EQ(w->size(), QSize(1024, 768));
            // The defaults place a 1024x768 window at left 256, top 48.
            EXPECT_EQ(w->pos(), QPoint(256, 48));
            EXPECT_TRUE(w->isVisible());
            EXPECT_EQ(config(kConfigWidthKey), "1024");
            EXPECT_EQ(config(kConfigHeightKey), "768");
            EXPECT_EQ(config(kConfigTopKey), "48");
            EXPECT_EQ(config(kConfigLeftKey), "256");
            const QByteArray after = file_bytes(config_file());
            // For the damaged file, the file must still begin with its old bytes, with the
            // geometry keys written after them, and no auto-start key is written.
            if (QByteArray(c.name) == "random bytes") {
                EXPECT_TRUE(after.startsWith(c.file)) << "the damaged lines keep their own bytes";
                EXPECT_EQ(config(kConfigAutoStartKey), "");
            } else {
                EXPECT_EQ(config(kConfigAutoStartKey), "0");
            }
        }();
        WindowManager::instance().close_all_windows_now();
    }
}

TEST_F(WorkWindowTest, PartlyVisibleWindowKeepsItsStoredGeometry) {
    // An 800x600 window at left -700, top -500 still overlaps the screen by 100x100 at the origin,
    // so it is moved inside the screen with its size kept; the left -900 case overlaps nothing and
    // falls back to the defaults.
    store_geometry("800", "600", "-500", "-700");
    FrameWindow* w = open<FrameWindow>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->size(), QSize(800, 600)) << "not the defaults";
    EXPECT_EQ(w->pos(), QPoint(0, 0)) << "moved inside the screen";
    EXPECT_EQ(config(kConfigWidthKey), "800");
}

// A window larger than the screen's free area, or partly beside it, opens inside it, no larger
// than it; one that fits keeps its rectangle. The controls scale to the client area.
TEST_F(WorkWindowTest, WindowIsFittedIntoASmallScreen) {
    struct Case {
        const char* name;
        QByteArray file;  // empty: first start, no config.ini
        QRect area;
        QRect expected;
    };
    const Case cases[] = {
        {"first start on 800x600", {}, QRect(0, 0, 800, 600), QRect(0, 0, 800, 600)},
        {"first start on 1024x768", {}, QRect(0, 0, 1024, 768), QRect(0, 0, 1024, 768)},
        {"first start on 1024x768 with a taskbar", {}, QRect(0, 0, 1024, 740), QRect(0, 0, 1024, 740)},
        {"first start on 1280x1024", {}, QRect(0, 0, 1280, 1024), QRect(256, 48, 1024, 768)},
        {"half beyond the right edge", "[配置]\n新宽度=600\n新高度=400\n新顶边=100\n新左边=500\n",
         QRect(0, 0, 800, 600), QRect(200, 100, 600, 400)},
        {"second screen", "[配置]\n新宽度=1024\n新高度=768\n新顶边=48\n新左边=1300\n",
         QRect(1280, 0, 800, 600), QRect(1280, 0, 800, 600)},
    };
    // The lookup is replaced for each case and the previous one is restored at the end, so later
    // tests see the real screens again.
    const ScreenAreaLookup before = set_screen_area_lookup(nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        [&] {
            if (c.file.isEmpty())
                QFile::remove(config_file());
            else
                put_file(config_file(), c.file);
            // Every rectangle asked about maps to the case's area; for example, a 600-wide window
            // at left 500 in an 800-wide area is moved to left 200.
            set_screen_area_lookup([&c](const QRect&) { return c.area; });
            FrameWindow* w = open<FrameWindow>();
            ASSERT_NE(w, nullptr);
            // Before the platform's frame is known the window's rectangle is fitted; once it is known
            // (whenever the event loop gets to it), the frame around it is fitted as well.
            const QRect frame = w->frameGeometry();
            // Adds the frame's extra size to the expected client size; once the frame is known,
            // the expected rectangle fitted into the area must equal the actual frame.
            const QRect framed_expected(c.expected.topLeft(), c.expected.size() + (frame.size() - w->size()));
            EXPECT_TRUE(QRect(w->pos(), w->size()) == c.expected ||
                        frame == fit_into_area(framed_expected, c.area))
                << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
            EXPECT_TRUE(c.area.contains(QRect(w->pos(), w->size())));
            for (const QWidget* control : w->findChildren<QWidget*>()) {
                // Only the window's direct children are checked, since they are the ones scaled to
                // the client area.
                if (control->parentWidget() != w) continue;
                SCOPED_TRACE(control->objectName().toStdString());
                EXPECT_LE(control->geometry().right(), w->width()) << "the controls follow the client area";
            }
        }();
        WindowManager::instance().close_all_windows_now();
    }
    set_screen_area_lookup(before);
}

TEST_F(WorkWindowTest, UnwritableFolderWithoutConfigStillShowsTheWindow) {
    // A folder that cannot be written to, whoever runs the test (permissions do not bind root).
    set_program_folder(folder.path() + QStringLiteral("/not/there"));
    // The database is named directly, because the new program folder does not hold it.
    FrameWindow::database = folder.sales_database();
    FrameWindow* w = open<FrameWindow>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->size(), QSize(1024, 768));
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(QFile::exists(config_file()));
    // The temporary folder is restored so TearDown and later tests use it again.
    set_program_folder(folder.path());
}

}  // namespace
}  // namespace korvelin::testing

#include "work_window_test.moc"
