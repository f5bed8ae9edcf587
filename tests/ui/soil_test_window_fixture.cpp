/*
 * Builds the world each soil test window test runs in: a temporary program folder, a clock fixed
 * at 2024-03-07 10:00, counters in place of the home window and process exit, and an open
 * connection to the sales database. The helpers then seed and read the nhzl table through that
 * connection and drive the window through QTest. Notices and confirmations are caught with
 * window-open listeners and answered as they appear, so modal dialogs never block a test. SetUp
 * must run first, because every helper uses db, the program state or the window pointer that
 * open_window stores.
 */
#include "soil_test_window_fixture.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "common/notice_dialogs.h"
#include "common/home_window.h"
#include "common/window_geometry.h"
#include "platform/widgets/picture_button.h"
#include "support/modal_helper.h"
#include "support/typing.h"

namespace korvelin::testing {

void SoilTestWindowTest::SetUp() {
    // An ASSERT inside SetUp ends the test before any test body runs, so a folder that could not
    // be prepared never reaches the database step.
    ASSERT_TRUE(folder.ok());
    init_program_variables();
    state().shell.database_file = kSalesDatabaseFile;
    // Every date the window derives comes from this clock, which is why tests can expect a test
    // date and a stored riqi of 2024-03-07.
    set_date_time_clock([] { return QDateTime(QDate(2024, 3, 7), QTime(10, 0, 0)); });
    // A window that asks to end the program only bumps program_ends, so the test process keeps
    // running and the test can check that no exit was asked for.
    WindowManager::instance().set_process_exit([this](int) { ++program_ends; });
    // Leaving the window is observed through homes_opened instead of a real home window being
    // opened.
    set_home_window_opener([this] { ++homes_opened; });
    ASSERT_TRUE(db.connect(folder.sales_database(), kDatabasePassword));
    // The main window writes config.ini before any work window opens.
    ASSERT_TRUE(write_default_config());
}

void SoilTestWindowTest::TearDown() {
    // Windows are closed while the counting hooks are still installed, and the hooks are reset
    // only afterwards.
    WindowManager::instance().close_all_windows_now();
    WindowManager::instance().set_process_exit(nullptr);
    set_home_window_opener({});
    set_date_time_clock({});
    // This pairs with init_program_variables in SetUp, so the next test starts from fresh program
    // state.
    free_program_variables();
}

SoilTestWindow* SoilTestWindowTest::open_window() {
    window = open<SoilTestWindow>();
    return window;
}

// Every seeded row gets riqi 2020-01-01, which lets a test tell whether a compute wrote the row
// back with today's date. The result is checked with EXPECT, not ASSERT, because the function
// returns a value; last_insert_id is returned even when the insert failed.
long long SoilTestWindowTest::store_plot(const StoredPlot& p) {
    const bool ok = db.execute(
        QStringLiteral("insert into nhzl (sfz, xingming, riqi, dizhi, jianjiedan, suxiaoling, suxiaojia, "
                       "dikuaibiaoming) values (?, ?, '2020-01-01', ?, ?, ?, ?, ?)"),
        {p.id_card, p.name, p.plot, p.nitrogen, p.phosphorus, p.potassium, QStringLiteral("1577836800")});
    EXPECT_TRUE(ok) << db.last_error().toStdString();
    return db.last_insert_id();
}

// The id -1 selects no single row, so count(*) runs over the whole table and comes back through
// the alias v.
int SoilTestWindowTest::plot_rows() { return plot_field(-1, QStringLiteral("count(*)")).toInt(); }

QString SoilTestWindowTest::plot_field(long long id, const QString& field) {
    RecordSet rs;
    EXPECT_TRUE(rs.attach(db));
    // A negative id drops the where clause and binds no value; any other id is bound to the ID
    // placeholder.
    const QString where = id < 0 ? QString() : QStringLiteral(" where ID=?");
    EXPECT_TRUE(rs.open(QStringLiteral("select %1 as v from nhzl%2").arg(field, where), RecordSet::kStatement,
                        id < 0 ? SqlValues{} : SqlValues{id}));
    // The value is taken from the row the record set is on after opening, under the alias v.
    return rs.field(QStringLiteral("v"));
}

QString SoilTestWindowTest::notice_of(const std::function<void()>& action) {
    int before = 0;
    QString seen = QStringLiteral("<none>");
    const int listener = WindowManager::instance().add_open_listener([&](Window& w) {
        if (auto* notice = qobject_cast<NoticeDialog*>(&w)) {
            ++before;
            seen = state().notice.notice_text;
            notice->close_window();
        }
    });
    // The action runs here, and the listener fires inside it whenever a window opens.
    action();
    WindowManager::instance().remove_open_listener(listener);
    // The listener is removed before settling, so windows that open while deferred deletions run
    // are not counted.
    settle();
    return before > 1 ? QStringLiteral("<several>") : seen;
}

void SoilTestWindowTest::confirming(bool yes, const std::function<void()>& action) {
    // 透明标签2 answers yes and 透明标签3 answers no; the handler only runs when a ConfirmDialog opens
    // during the action.
    auto confirm = when_window_opens<ConfirmDialog>([yes](ConfirmDialog& d) {
        QTest::mouseClick(d.control<QLabel>(yes ? QStringLiteral("透明标签2") : QStringLiteral("透明标签3")),
                          Qt::LeftButton);
    });
    action();
    // The test fails if the action never asked for confirmation.
    EXPECT_TRUE(confirm->happened());
    settle();
}

void SoilTestWindowTest::search(const QString& text) {
    // The text is placed directly in the search box, and the 查询 button is then clicked to run the
    // search.
    window->put_search_text(text);
    QTest::mouseClick(window->control<QPushButton>(QStringLiteral("按钮_查询")), Qt::LeftButton);
}

void SoilTestWindowTest::press_compute() {
    // The compute button gets an explicit press followed by a release.
    QTest::mousePress(window->control<PictureButton>(QStringLiteral("图形按钮17计算")), Qt::LeftButton);
    QTest::mouseRelease(window->control<PictureButton>(QStringLiteral("图形按钮17计算")), Qt::LeftButton);
}

void SoilTestWindowTest::retype(const char* name, const QString& text) {
    QLineEdit* edit = box(name);
    // Ctrl+A selects the whole text so that whatever is typed next replaces it.
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    // Typing an empty string would leave the selection in place, so an empty text is produced with
    // Delete instead.
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
    else
        type_text(edit, text);
}

std::string SoilTestWindowTest::result_texts() {
    QStringList texts;
    // The boxes are read in the order nitrogen, phosphorus, potassium, ratio; with the seed data
    // and no irrigation this gives "23.4|6.2|7.8|1:0.26:0.33".
    for (const char* result : {"编辑框1纯氮", "编辑框2纯磷", "编辑框3纯钾", "编辑框4氮磷钾比"}) texts << box(result)->text();
    return texts.join(QLatin1Char('|')).toStdString();
}

bool SoilTestWindowTest::choose_formula_enabled() {
    return window->control<PictureButton>(QStringLiteral("图形按钮1选择肥料配方"))->isEnabled();
}

// The soil values match kZhangEast, so a new farmer filled in here gets the same seed-data need of
// 23.4 nitrogen. The boxes are filled with setText, not from the keyboard.
void SoilTestWindowTest::fill_new_farmer() {
    type("编辑框_姓名", QStringLiteral("赵六"));
    type("编辑框_土地名称", QStringLiteral("河滩地"));
    type("编辑框8碱解氮", QStringLiteral("80"));
    type("编辑框10速效磷", QStringLiteral("15"));
    type("编辑框1速效钾", QStringLiteral("150"));
    type("编辑框9目标产量", QStringLiteral("400"));
    type("编辑框_土地面积", QStringLiteral("10"));
}

}  // namespace korvelin::testing
