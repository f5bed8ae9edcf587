// The three main buttons: the login gate, the customer they prepare, the window change.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "app/login_window.h"
#include "app/password_digest.h"
#include "app/user_admin_window.h"
#include "conventions/date_texts.h"
#include "data/database_files.h"
#include "main_window_fixture.h"
#include "platform/database/database_connection.h"
#include "support/modal_helper.h"

namespace korvelin::testing {
namespace {

// Stands in for the first window of a work area.
class StandInWorkWindow : public Window {};

// Pairs the object name of a main-window tool button with the WorkArea that button leads to.
struct ButtonCase {
    const char* button;
    WorkArea area;
};

// Every test that covers all buttons loops over this table or is instantiated from it, so a new
// button needs an entry here.
const ButtonCase kButtons[] = {{"超级按钮2", WorkArea::formula_sale},
                               {"超级按钮1", WorkArea::direct_sale},
                               {"超级按钮3", WorkArea::back_office}};

// Fixes the clock and seeds a customer, so tests can see whether each button clears, renames or
// keeps that customer.
class MainWindowButtonsTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        // A fixed clock makes the customer name set by the direct-sale button the same on every
        // run ("03059" below).
        set_date_time_clock([] { return QDateTime(QDate(2025, 3, 5), QTime(9, 40)); });
        state().customer.customer_id_card = QStringLiteral("110101199003071234");
        state().customer.customer_name = QStringLiteral("李四");
    }
    // The clock is reset to an empty function before the base teardown, so the fixed time cannot
    // reach other tests.
    void TearDown() override {
        set_date_time_clock({});
        MainWindowTest::TearDown();
    }
    // Replaces the first window of area with a StandInWorkWindow and counts each opening. A count
    // of 0 means the button never got past the login gate.
    void register_stand_in(WorkArea area) {
        set_work_window_opener(area, [this] {
            ++work_windows_opened;
            return open<StandInWorkWindow>();
        });
    }
    // Inserts an operator account directly into the sales database, storing password_digest of the
    // password rather than the plain text.
    void add_account(const QString& user_name, const QString& password) {
        DatabaseConnection conn;
        // A failed ASSERT here returns only from this helper; the calling test carries on, marked
        // as failed.
        ASSERT_TRUE(conn.connect(folder.sales_database(), kDatabasePassword));
        ASSERT_TRUE(conn.execute(QStringLiteral("insert into 用户登录模块(用户名,密码,权限)values(?,?,?)"),
                                 {user_name, password_digest(password), QStringLiteral("操作员")}));
    }
    // Clicks the QToolButton with the given UTF-8 object name, without settling, so callers settle
    // when they need the windows to have changed.
    static void press(MainWindow& w, const char* button) {
        QTest::mouseClick(w.control<QToolButton>(QString::fromUtf8(button)), Qt::LeftButton);
    }
    int work_windows_opened = 0;
};

// Logged out, each button opens the login window, and pressing its 按钮_注销 button closes it. No work
// window opens, no operator is set, and the seeded customer is untouched.
TEST_F(MainWindowButtonsTest, LoggedOutWithTheLoginCancelledEveryButtonKeepsTheMainWindow) {
    add_account(QStringLiteral("张三"), QStringLiteral("123456"));
    for (const ButtonCase& c : kButtons) register_stand_in(c.area);
    MainWindow* w = open<MainWindow>();
    ASSERT_NE(w, nullptr);
    for (const ButtonCase& c : kButtons) {
        // A fresh handler is armed for each button; happened() reports whether the LoginWindow
        // opened and the handler ran.
        auto login = when_window_opens<LoginWindow>([](LoginWindow& l) {
            QTest::mouseClick(l.control<QPushButton>(QStringLiteral("按钮_注销")), Qt::LeftButton);
        });
        press(*w, c.button);
        settle();
        EXPECT_TRUE(login->happened()) << c.button;
        EXPECT_EQ(find_window<LoginWindow>(), nullptr) << c.button;
        EXPECT_EQ(find_window<MainWindow>(), w) << c.button;
    }
    EXPECT_EQ(work_windows_opened, 0);
    EXPECT_TRUE(state().session.current_operator.isEmpty());
    EXPECT_EQ(state().customer.customer_name, QStringLiteral("李四"));
    EXPECT_EQ(state().customer.customer_id_card, QStringLiteral("110101199003071234"));
}

// The right password for the only account logs 张三 in. The button then goes on to its work window,
// which replaces the main window.
TEST_F(MainWindowButtonsTest, LoggedOutALoginLeadsOnToTheWorkWindow) {
    add_account(QStringLiteral("张三"), QStringLiteral("123456"));
    register_stand_in(WorkArea::direct_sale);
    MainWindow* w = open<MainWindow>();
    ASSERT_NE(w, nullptr);
    auto login = when_window_opens<LoginWindow>([](LoginWindow& l) {
        QTest::keyClicks(l.control<QLineEdit>(QStringLiteral("编辑框_密码")), QStringLiteral("123456"));
        QTest::mouseClick(l.control<QPushButton>(QStringLiteral("按钮_登录")), Qt::LeftButton);
    });
    press(*w, "超级按钮1");
    settle();
    EXPECT_TRUE(login->happened());
    EXPECT_EQ(state().session.current_operator, QStringLiteral("张三"));
    EXPECT_EQ(state().customer.customer_name, QStringLiteral("03059"));
    EXPECT_EQ(work_windows_opened, 1);
    EXPECT_EQ(find_window<MainWindow>(), nullptr);
}

TEST_F(MainWindowButtonsTest, WithoutAccountsTheFirstAccountPathKeepsTheMainWindow) {
    register_stand_in(WorkArea::back_office);
    MainWindow* w = open<MainWindow>();
    ASSERT_NE(w, nullptr);
    auto login = when_window_opens<LoginWindow>([](LoginWindow& l) {
        QPushButton* button = l.control<QPushButton>(QStringLiteral("按钮_登录"));
        EXPECT_EQ(button->text(), QStringLiteral("注册"));
        QTest::mouseClick(button, Qt::LeftButton);
    });
    press(*w, "超级按钮3");
    settle();
    EXPECT_TRUE(login->happened());
    EXPECT_NE(find_window<UserAdminWindow>(), nullptr);
    EXPECT_EQ(find_window<MainWindow>(), w);
    EXPECT_EQ(work_windows_opened, 0);
}

// With an operator already set, a listener counts any LoginWindow that opens and closes it at
// once, so a wrongly shown login cannot stall the test; the expected count is zero.
TEST_F(MainWindowButtonsTest, LoggedInNoLoginWindowIsShown) {
    state().session.current_operator = QStringLiteral("张三");
    register_stand_in(WorkArea::formula_sale);
    int logins_opened = 0;
    const int listener = WindowManager::instance().add_open_listener([&logins_opened](Window& opened) {
        if (auto* l = qobject_cast<LoginWindow*>(&opened)) {
            ++logins_opened;
            l->close_window();
        }
    });
    MainWindow* w = open<MainWindow>();
    ASSERT_NE(w, nullptr);
    press(*w, "超级按钮2");
    settle();
    // The listener must be removed before the function returns, because it holds a reference to
    // the local counter.
    WindowManager::instance().remove_open_listener(listener);
    EXPECT_EQ(logins_opened, 0);
    EXPECT_EQ(work_windows_opened, 1);
}

TEST_F(MainWindowButtonsTest, DirectSaleNamesTheCustomerWithTheSaleNumber) {
    state().session.current_operator = QStringLiteral("张三");
    MainWindow* w = open<MainWindow>();
    ASSERT_NE(w, nullptr);
    press(*w, "超级按钮1");
    EXPECT_EQ(state().customer.customer_name, QStringLiteral("03059"));
    EXPECT_TRUE(state().customer.customer_id_card.isEmpty());
}

TEST_F(MainWindowButtonsTest, FormulaSaleClearsTheCustomer) {
    state().session.current_operator = QStringLiteral("张三");
    MainWindow* w = open<MainWindow>();
    ASSERT_NE(w, nullptr);
    press(*w, "超级按钮2");
    EXPECT_TRUE(state().customer.customer_name.isEmpty());
    EXPECT_TRUE(state().customer.customer_id_card.isEmpty());
}

// Only the name is checked: back office keeps the seeded 李四.
TEST_F(MainWindowButtonsTest, BackOfficeLeavesTheCustomerAlone) {
    state().session.current_operator = QStringLiteral("张三");
    MainWindow* w = open<MainWindow>();
    ASSERT_NE(w, nullptr);
    press(*w, "超级按钮3");
    EXPECT_EQ(state().customer.customer_name, QStringLiteral("李四"));
}

// No opener is registered for any area, so each button has no work window to open and the same
// main window must remain.
TEST_F(MainWindowButtonsTest, WithoutItsWorkWindowAButtonKeepsTheMainWindow) {
    state().session.current_operator = QStringLiteral("张三");
    MainWindow* w = open<MainWindow>();
    ASSERT_NE(w, nullptr);
    for (const ButtonCase& c : kButtons) {
        press(*w, c.button);
        settle();
        EXPECT_EQ(find_window<MainWindow>(), w) << c.button;
    }
}

class MainWindowWorkAreaTest : public MainWindowButtonsTest,
                               public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(MainWindowWorkAreaTest, LoggedInTheWorkWindowReplacesTheMainWindowWithoutAQuestion) {
    state().session.current_operator = QStringLiteral("张三");
    register_stand_in(GetParam().area);
    MainWindow* w = open<MainWindow>();
    ASSERT_NE(w, nullptr);
    press(*w, GetParam().button);
    settle();
    EXPECT_EQ(work_windows_opened, 1);
    EXPECT_NE(find_window<StandInWorkWindow>(), nullptr);
    EXPECT_EQ(find_window<MainWindow>(), nullptr);
    // Replaced, not closed by the operator: no exit question, and the program goes on.
    EXPECT_TRUE(dialogs.messages().empty());
    EXPECT_EQ(program_ends, 0);
}

// Names the instances after the area of each kButtons entry.
INSTANTIATE_TEST_SUITE_P(Buttons, MainWindowWorkAreaTest, ::testing::ValuesIn(kButtons),
                         [](const auto& info) {
                             switch (info.param.area) {
                                 case WorkArea::formula_sale: return std::string("FormulaSale");
                                 case WorkArea::direct_sale: return std::string("DirectSale");
                                 case WorkArea::back_office: return std::string("BackOffice");
                             }
                             return std::string("Unknown");
                         });

// After the work window closes, open_main_window builds a new main window. That window takes its
// caption from the window_title set in the meantime, and window_ready is expected to be 1.
TEST_F(MainWindowButtonsTest, ReturningHomeOpensAFreshMainWindowWithTheNewCaption) {
    state().session.current_operator = QStringLiteral("张三");
    register_stand_in(WorkArea::back_office);
    MainWindow* first = open<MainWindow>();
    ASSERT_NE(first, nullptr);
    press(*first, "超级按钮3");
    settle();
    // The title is set after the first main window has been replaced, so only the fresh window can
    // show it.
    state().shell.window_title = QStringLiteral("Korvelin - 登录用户 : 张三");
    find_window<StandInWorkWindow>()->close_window();
    MainWindow* again = static_cast<MainWindow*>(open_main_window());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->caption(), QStringLiteral("Korvelin - 登录用户 : 张三"));
    EXPECT_EQ(state().shell.window_ready, 1);
}

TEST_F(MainWindowButtonsTest, TheLoginWindowKeepsItsOwnLooksOverTheMainWindow) {
    // The login window is owned by the main window; the main window's large title and button
    // styles must not reach the login window's controls of the same names.
    add_account(QStringLiteral("张三"), QStringLiteral("123456"));
    MainWindow* w = open<MainWindow>();
    ASSERT_NE(w, nullptr);
    int title_pixels = 0;
    // The main window's own title label, expected at 40 pixels.
    int own_title_pixels = w->control<QLabel>(QStringLiteral("透明标签1"))->fontInfo().pixelSize();
    auto login = when_window_opens<LoginWindow>([&](LoginWindow& l) {
        // Read inside the handler, because the login window is gone once 按钮_注销 is pressed.
        title_pixels = l.control<QLabel>(QStringLiteral("透明标签1"))->fontInfo().pixelSize();
        QTest::mouseClick(l.control<QPushButton>(QStringLiteral("按钮_注销")), Qt::LeftButton);
    });
    press(*w, "超级按钮2");
    settle();
    ASSERT_TRUE(login->happened());
    EXPECT_EQ(own_title_pixels, 40);
    EXPECT_GT(title_pixels, 0);
    // Any size from 1 to 19 passes; the only requirement is that the main window's 40 was not
    // inherited.
    EXPECT_LT(title_pixels, 20);
}

}  // namespace
}  // namespace korvelin::testing
