// The account window: register, list, change password, change permission, delete.

#include <gtest/gtest.h>

#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/user_admin_window.h"
#include "login_accounts_fixture.h"

namespace korvelin::testing {
namespace {

// Drives the account window against the database and scripted dialogs set up by AccountsTest,
// checking both the stored rows and the message boxes shown. The helpers read the list as
// "name---permission" texts, select an entry by its exact text, press buttons by object name and
// fill the three registration boxes. Any input-box text or yes/no answer is scripted on the
// responder before the button is pressed; each test then compares the recorded messages and the
// rows returned by accounts(). LastAdministratorTest rewrites the account table through its own
// connection and walks the delete and demote paths, checking that a counted administrator always
// remains.
class UserAdminWindowTest : public AccountsTest {
protected:
    UserAdminWindow* open_window() {
        // Every helper below dereferences window, so open_window must run before any of them.
        window = open<UserAdminWindow>();
        return window;
    }
    QStringList entries() const {
        QStringList texts;
        auto* list = window->control<QListWidget>(QStringLiteral("列表框1"));
        for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
        return texts;
    }
    void select(const QString& entry) {
        auto* list = window->control<QListWidget>(QStringLiteral("列表框1"));
        const auto found = list->findItems(entry, Qt::MatchExactly);
        // A fatal assertion here ends only this helper, not the calling test.
        ASSERT_EQ(found.size(), 1) << entry.toStdString();
        // In the list's single-selection mode setCurrentItem also selects the item, which the
        // buttons need to act.
        list->setCurrentItem(found[0]);
    }
    void press(const QString& button) {
        QTest::mouseClick(window->control<QPushButton>(button), Qt::LeftButton);
    }
    QLineEdit* box(const QString& name) { return window->control<QLineEdit>(name); }
    void fill_registration(const QString& name, const QString& first, const QString& second) {
        box(QStringLiteral("编辑框_用户名"))->setText(name);
        box(QStringLiteral("编辑框_密码1"))->setText(first);
        box(QStringLiteral("编辑框_密码2"))->setText(second);
    }

    UserAdminWindow* window = nullptr;
};

TEST_F(UserAdminWindowTest, OpensWithOperatorChosenAndListsAccountsButAdmin) {
    add_account("张三", "a", "操作员");
    add_account("admin", "b", "管理员");
    add_account("李四", "c", "管理员");
    open_window();
    // The "admin" row is kept out of the list even though it is stored as an administrator.
    EXPECT_EQ(entries(), QStringList({"张三---操作员", "李四---管理员"}));
    EXPECT_TRUE(window->control<QRadioButton>(QStringLiteral("单选框1"))->isChecked());
    EXPECT_FALSE(window->control<QRadioButton>(QStringLiteral("单选框2"))->isChecked());
    EXPECT_TRUE(window->control<QPushButton>(QStringLiteral("按钮_显示"))->isHidden());
    EXPECT_EQ(window->focusWidget(), box(QStringLiteral("编辑框_用户名")));
    EXPECT_EQ(window->caption(), "账号管理页面");
}

TEST_F(UserAdminWindowTest, RegisterStoresTheDigestAndEmptiesTheBoxes) {
    open_window();
    // The blanks are kept: the stored digest is of " pw 1" exactly, not of a trimmed text.
    fill_registration("王五", " pw 1", " pw 1");
    press("按钮_注册");
    EXPECT_EQ(accounts(),
              std::vector<AccountRow>({{"王五", password_digest(" pw 1"), "操作员"}}));
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages()[0].text,
              "用户注册成功\r\n切记【用户名和密码】！\r\n切记【用户名和密码】！");
    EXPECT_EQ(dialogs.messages()[0].title, "提示");
    EXPECT_EQ(box("编辑框_用户名")->text(), "");
    EXPECT_EQ(box("编辑框_密码1")->text(), "");
    EXPECT_EQ(box("编辑框_密码2")->text(), "");
    EXPECT_EQ(entries(), QStringList{"王五---操作员"});

    // The second radio button registers the account as 管理员; the apostrophe in the name is stored
    // unchanged.
    window->control<QRadioButton>(QStringLiteral("单选框2"))->setChecked(true);
    fill_registration("O'Neil", "x", "x");
    press("按钮_注册");
    EXPECT_EQ(accounts().at(1), (AccountRow{"O'Neil", password_digest("x"), "管理员"}));
}

TEST_F(UserAdminWindowTest, RegistrationIsRefusedWithAReason) {
    add_account("张三", "a", "操作员");
    add_account("admin", "b", "管理员");
    // Each case must be refused with one default-titled message and no new row; the rows cover
    // empty fields, differing passwords, an apostrophe or emoji in the password, and names already
    // taken, "admin" included.
    const struct {
        const char* name;
        const char* first;
        const char* second;
        const char* message;
    } cases[] = {
        {"", "a", "a", "用户名不能为空"},
        {"王五", "", "", "密码不能为空"},
        {"王五", "abc", "abd", "两次密码输入不一致请重新输入"},
        {"王五", "a'b", "a'b", "密码中存在违禁字符"},
        {"王五", "a😀", "a😀", "密码中存在违禁字符"},
        {"张三", "new", "new", "用户名已存在，请换一个用户名"},
        {"admin", "new", "new", "用户名已存在，请换一个用户名"},
    };
    open_window();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // The lambda makes a fatal assertion end only the current case, so the remaining cases
        // still run.
        [&] {
            dialogs.clear_records();
            fill_registration(c.name, c.first, c.second);
            press("按钮_注册");
            ASSERT_EQ(dialogs.messages().size(), 1u);
            EXPECT_EQ(dialogs.messages()[0].text, c.message);
            EXPECT_EQ(dialogs.messages()[0].title, kDefaultMessageTitle);
            EXPECT_EQ(accounts().size(), 2u);
            // Nothing typed is lost.
            EXPECT_EQ(box("编辑框_用户名")->text(), c.name);
            EXPECT_EQ(box("编辑框_密码2")->text(), c.second);
        }();
    }
}

TEST_F(UserAdminWindowTest, EnterMovesThroughTheRegistrationFields) {
    open_window();
    const char* order[] = {"编辑框_用户名", "编辑框_密码1", "编辑框_密码2", "按钮_注册"};
    // Three Return presses move focus from the name box through both password boxes to 注册; Return
    // in a box only moves focus, so no account is made.
    for (int i = 0; i + 1 < 4; ++i) {
        QTest::keyClick(window->find_control(order[i]), Qt::Key_Return);
        EXPECT_EQ(window->focusWidget(), window->find_control(order[i + 1])) << order[i];
    }
    EXPECT_TRUE(dialogs.messages().empty());
    EXPECT_TRUE(accounts().empty());
}

TEST_F(UserAdminWindowTest, EnterOnTheFocusedButtonPressesIt) {
    open_window();
    fill_registration("王五", "pw", "pw");
    for (const char* name : {"编辑框_用户名", "编辑框_密码1", "编辑框_密码2"})
        QTest::keyClick(window->find_control(name), Qt::Key_Return);
    ASSERT_EQ(window->focusWidget(), window->find_control("按钮_注册"));
    // Return on the focused 注册 button presses it, registering the filled-in account.
    QTest::keyClick(window->focusWidget(), Qt::Key_Return);
    EXPECT_EQ(accounts(), std::vector<AccountRow>({{"王五", password_digest("pw"), "操作员"}}));
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_TRUE(dialogs.messages()[0].text.startsWith("用户注册成功"));
    // The keypad's Enter too, on another button: 显示 lists the accounts again.
    window->find_control("按钮_显示")->setFocus();
    dialogs.clear_records();
    // Key_Enter is the keypad key; pressing 显示 with it reloads the list.
    QTest::keyClick(window->focusWidget(), Qt::Key_Enter);
    EXPECT_EQ(entries(), QStringList{"王五---操作员"});
}

TEST_F(UserAdminWindowTest, ChangePasswordWritesTheNewDigest) {
    add_account("张三", "old", "操作员");
    add_account("李四", "keep", "操作员");
    open_window();
    select("张三---操作员");
    // Selecting an entry stores its name part in the shared state.
    EXPECT_EQ(state().accounts.selected_user, "张三");
    // The answer must be scripted before the press, as the input box opens during it.
    dialogs.answer_input(QStringLiteral("新 密码"));
    press("按钮_修改密码");
    ASSERT_EQ(dialogs.inputs().size(), 1u);
    EXPECT_EQ(dialogs.inputs()[0].prompt, "请输入新密码");
    EXPECT_EQ(dialogs.inputs()[0].title, "修改密码");
    // The success message echoes the new password as typed.
    EXPECT_EQ(dialogs.message_texts(), QStringList{"密码修改成功，新密码为新 密码"});
    EXPECT_EQ(accounts(), std::vector<AccountRow>({{"张三", password_digest("新 密码"), "操作员"},
                                                   {"李四", password_digest("keep"), "操作员"}}));
}

TEST_F(UserAdminWindowTest, ChangePasswordStopsWithoutChangingAnything) {
    add_account("张三", "old", "操作员");
    const struct {
        const char* how;
        bool select_first;
        // std::nullopt answers the input box as cancelled.
        std::optional<QString> typed;
        QStringList messages;
    } cases[] = {
        {"no selection", false, std::nullopt, {"请选择要更改密码的账号"}},
        {"cancelled", true, std::nullopt, {}},
        {"empty", true, QString(""), {"密码不能为空"}},
        {"quote", true, QString("a\"b"), {"密码中存在违禁字符"}},
        {"not in GBK", true, QStringLiteral("新😀"), {"密码中存在违禁字符"}},
    };
    open_window();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        dialogs.clear_records();
        // Row -1 leaves no entry current; row 0 selects 张三 for the cases that need a choice.
        window->control<QListWidget>(QStringLiteral("列表框1"))->setCurrentRow(c.select_first ? 0 : -1);
        if (c.select_first) dialogs.answer_input(c.typed);
        press("按钮_修改密码");
        EXPECT_EQ(dialogs.message_texts(), c.messages);
        // Every case keeps the old digest.
        EXPECT_EQ(accounts().at(0).digest, password_digest("old"));
    }
}

// An entry that is only current (dotted, not highlighted) is not chosen: the buttons act on a
// selected entry alone.
TEST_F(UserAdminWindowTest, CurrentButUnselectedEntryIsNoChoice) {
    add_account("张三", "old", "操作员");
    add_account("李四", "keep", "操作员");
    // With administrator rights set, 删除 would reach its question if the unselected entry counted
    // as a choice.
    state().session.current_permission = QStringLiteral("管理员");
    const struct {
        const char* how;
        std::function<void(QListWidget&)> leave;
        const char* selected_user;  // an earlier selection's name stays
    } ways[] = {
        {"focus by Tab", [](QListWidget& list) {
             // A Tab focus-in makes an entry current without selecting it, as asserted below.
             QFocusEvent focus_in(QEvent::FocusIn, Qt::TabFocusReason);
             QCoreApplication::sendEvent(&list, &focus_in);
         }, ""},
        {"Ctrl+click on the selected entry", [](QListWidget& list) {
             // Row 0 becomes selected and records 张三; the Ctrl+click then deselects it, leaving it
             // current only.
             list.setCurrentRow(0);
             QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::ControlModifier,
                               list.visualItemRect(list.item(0)).center());
         }, "张三"},
    };
    const struct {
        const char* button;
        QStringList messages;
    } buttons[] = {
        {"按钮_修改密码", {"请选择要更改密码的账号"}},
        {"按钮_修改密码1", {"请选择要更权限的账号"}},
        {"按钮_删除", {}},
    };
    for (const auto& way : ways) {
        for (const auto& b : buttons) {
            SCOPED_TRACE(std::string(way.how) + " / " + b.button);
            [&] {
                open_window();
                // Cleared first, so the expected name reflects only what the way of leaving did.
                state().accounts.selected_user.clear();
                dialogs.clear_records();
                auto* list = window->control<QListWidget>(QStringLiteral("列表框1"));
                way.leave(*list);
                ASSERT_NE(list->currentItem(), nullptr);
                ASSERT_TRUE(list->selectedItems().isEmpty());
                press(b.button);  // no input box or question may come: none is scripted
                EXPECT_EQ(dialogs.message_texts(), b.messages);
                EXPECT_EQ(state().accounts.selected_user, way.selected_user);
                EXPECT_EQ(accounts(),
                          std::vector<AccountRow>({{"张三", password_digest("old"), "操作员"},
                                                   {"李四", password_digest("keep"), "操作员"}}));
            }();
            // Each combination gets a freshly opened window.
            WindowManager::instance().close_all_windows_now();
        }
    }
}

TEST_F(UserAdminWindowTest, ChangePermissionStoresTheTextWithoutBlanks) {
    add_account("张三", "a", "操作员");
    open_window();
    select("张三---操作员");
    // The second blank is the full-width space; both ends are stripped before storing.
    dialogs.answer_input(QStringLiteral(" 管理员　"));  // half- and full-width blanks
    press("按钮_修改密码1");
    ASSERT_EQ(dialogs.inputs().size(), 1u);
    EXPECT_EQ(dialogs.inputs()[0].prompt, "请输入\"操作员\"或\"管理员\"");
    EXPECT_EQ(dialogs.inputs()[0].title, "修改权限【\"操作员\"一般权限，\"管理员\"最高权限】");
    // The message shows the typed text, blanks included, while the stored value is trimmed.
    EXPECT_EQ(dialogs.message_texts(), QStringList{"权限修改成功，权限改为 管理员　"});
    EXPECT_EQ(accounts().at(0).permission, "管理员");
    EXPECT_EQ(entries(), QStringList{"张三---管理员"});
}

// Only a truly empty answer gives 权限不能为空; three spaces are rejected as unsuitable text instead.
TEST_F(UserAdminWindowTest, ChangePermissionRefusesOtherTexts) {
    add_account("张三", "a", "操作员");
    const struct {
        bool select_first;
        std::optional<QString> typed;
        QStringList messages;
    } cases[] = {
        {false, std::nullopt, {"请选择要更权限的账号"}},
        {true, std::nullopt, {}},
        {true, QString(""), {"权限不能为空"}},
        {true, QString("超级管理员"), {"输入权限文字不符合要求"}},
        {true, QString("   "), {"输入权限文字不符合要求"}},
    };
    open_window();
    for (const auto& c : cases) {
        dialogs.clear_records();
        window->control<QListWidget>(QStringLiteral("列表框1"))->setCurrentRow(c.select_first ? 0 : -1);
        if (c.select_first) dialogs.answer_input(c.typed);
        press("按钮_修改密码1");
        EXPECT_EQ(dialogs.message_texts(), c.messages);
        EXPECT_EQ(accounts().at(0).permission, "操作员");
    }
}

TEST_F(UserAdminWindowTest, AdministratorDeletesAfterSayingYes) {
    add_account("张三", "a", "操作员");
    add_account("李四", "b", "管理员");
    // 李四 is logged in as an administrator, which deletion requires.
    state().session.current_operator = QStringLiteral("李四");
    state().session.current_permission = QStringLiteral("管理员");
    open_window();

    select("张三---操作员");
    // A No answer leaves both rows in place after the warning.
    dialogs.answer(answer_no);
    press("按钮_删除");
    EXPECT_EQ(accounts().size(), 2u);
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages()[0].text, "是否删除该用户？此操作无法恢复!!!");
    EXPECT_EQ(dialogs.messages()[0].title, "警告");
    EXPECT_EQ(dialogs.messages()[0].buttons, MessageButtons::yes_no);

    dialogs.clear_records();
    dialogs.answer(answer_yes);
    press("按钮_删除");
    EXPECT_EQ(accounts(), std::vector<AccountRow>({{"李四", password_digest("b"), "管理员"}}));
    EXPECT_EQ(dialogs.message_texts(),
              QStringList({"是否删除该用户？此操作无法恢复!!!", "删除用户成功"}));
    EXPECT_EQ(entries(), QStringList{"李四---管理员"});
}

TEST_F(UserAdminWindowTest, DeleteDoesNothingForAnOperatorOrWithoutSelection) {
    add_account("张三", "a", "操作员");
    open_window();
    // The permission is read when the button is pressed, not when the window opened.
    state().session.current_permission = QStringLiteral("操作员");
    select("张三---操作员");
    press("按钮_删除");
    state().session.current_permission = QStringLiteral("管理员");
    window->control<QListWidget>(QStringLiteral("列表框1"))->setCurrentRow(-1);
    // With no current row nothing happens, not even the question.
    press("按钮_删除");
    EXPECT_TRUE(dialogs.messages().empty());
    EXPECT_EQ(accounts().size(), 1u);
}

// The two roads that take an administrator away: deleting the account (after its Yes) and
// changing its permission to 操作员.
struct AdministratorRoad {
    const char* name;
    const char* button;
    std::function<void(ScriptedResponder&)> script;
    QString done_message;
    // Deleting shows its warning question before the result; demoting shows only the result.
    QStringList messages(const QString& result) const {
        return button == std::string("按钮_删除")
                   ? QStringList{QStringLiteral("是否删除该用户？此操作无法恢复!!!"), result}
                   : QStringList{result};
    }
};

// The two paths share one script each: Yes to the question, or " 操作员" typed into the input box.
std::vector<AdministratorRoad> administrator_roads() {
    return {
        {"delete", "按钮_删除", [](ScriptedResponder& d) { d.answer(answer_yes); },
         QStringLiteral("删除用户成功")},
        {"demote", "按钮_修改密码1", [](ScriptedResponder& d) { d.answer_input(QStringLiteral(" 操作员")); },
         QStringLiteral("权限修改成功，权限改为 操作员")},
    };
}

class LastAdministratorTest : public UserAdminWindowTest {
protected:
    // 甲 is logged in as an administrator for every test of this fixture.
    void SetUp() override {
        UserAdminWindowTest::SetUp();
        state().session.current_operator = QStringLiteral("甲");
        state().session.current_permission = QStringLiteral("管理员");
    }
    void start_with(const std::vector<AccountRow>& rows) {
        // The window is closed first so the one opened afterwards lists the rewritten rows.
        WindowManager::instance().close_all_windows_now();
        DatabaseConnection conn;
        ASSERT_TRUE(conn.connect(folder.sales_database(), kDatabasePassword));
        // All rows are removed, then each row is inserted with bound values.
        ASSERT_TRUE(conn.execute(QStringLiteral("delete from 用户登录模块")));
        for (const AccountRow& row : rows)
            ASSERT_TRUE(conn.execute(QStringLiteral("insert into 用户登录模块(用户名,密码,权限)values(?,?,?)"),
                                     {row.user_name, row.digest, row.permission}));
        open_window();
        // Messages from opening the window are dropped so only the road's own messages are
        // checked.
        dialogs.clear_records();
    }
    // Clicks the entry and takes the road through its button, as the operator does.
    void take(const AdministratorRoad& road, const QString& entry) {
        auto* list = window->control<QListWidget>(QStringLiteral("列表框1"));
        const auto found = list->findItems(entry, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << entry.toStdString();
        // A real click both selects the entry and makes it current, as asserted next.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found[0]).center());
        ASSERT_TRUE(found[0]->isSelected());
        // The answer is scripted before the press, since the dialog comes during it.
        road.script(dialogs);
        press(road.button);
    }
};

// Neither road may leave the shop without an administrator who can log in: "admin" is never
// offered by the login, so an administrator row of that name does not count.
TEST_F(LastAdministratorTest, TheLastAdministratorIsNeitherDeletedNorDemoted) {
    // Only 甲 counts as an administrator here; the "admin" row does not.
    const std::vector<AccountRow> rows{{"甲", password_digest("a"), "管理员"},
                                       {"乙", password_digest("b"), "操作员"},
                                       {"admin", password_digest("c"), "管理员"}};
    for (const AdministratorRoad& road : administrator_roads()) {
        SCOPED_TRACE(road.name);
        [&] {
            start_with(rows);
            take(road, QStringLiteral("甲---管理员"));
            EXPECT_EQ(dialogs.message_texts(), road.messages(QStringLiteral("至少要保留一个管理员账号")));
            EXPECT_EQ(dialogs.messages().back().title, "提示");
            // All three rows stay exactly as inserted.
            EXPECT_EQ(accounts(), rows);
            EXPECT_EQ(entries(), QStringList({"甲---管理员", "乙---操作员"}));
        }();
    }
}

TEST_F(LastAdministratorTest, AnotherAdministratorIsStillDeletedOrDemoted) {
    const std::vector<AccountRow> rows{{"甲", password_digest("a"), "管理员"},
                                       {"乙", password_digest("b"), "管理员"}};
    const std::map<std::string, std::vector<AccountRow>> after{
        {"delete", {{"甲", password_digest("a"), "管理员"}}},
        {"demote", {{"甲", password_digest("a"), "管理员"}, {"乙", password_digest("b"), "操作员"}}},
    };
    for (const AdministratorRoad& road : administrator_roads()) {
        SCOPED_TRACE(road.name);
        [&] {
            start_with(rows);
            take(road, QStringLiteral("乙---管理员"));
            EXPECT_EQ(dialogs.message_texts(), road.messages(road.done_message));
            EXPECT_EQ(accounts(), after.at(road.name));
            // Now 甲 is the last one.
            dialogs.clear_records();
            // After the first change 甲 is the only counted administrator, so the same road is
            // refused.
            take(road, QStringLiteral("甲---管理员"));
            EXPECT_EQ(dialogs.message_texts(), road.messages(QStringLiteral("至少要保留一个管理员账号")));
            EXPECT_EQ(accounts(), after.at(road.name));
        }();
    }
}

// Another copy of the program demoted the other administrator after this window listed both:
// the count that decides is the one at the change, not the list on the screen.
TEST_F(LastAdministratorTest, AnAdministratorTakenAwayByAnotherCopyCounts) {
    const std::vector<AccountRow> rows{{"甲", password_digest("a"), "管理员"},
                                       {"乙", password_digest("b"), "管理员"}};
    for (const AdministratorRoad& road : administrator_roads()) {
        SCOPED_TRACE(road.name);
        [&] {
            start_with(rows);
            ASSERT_EQ(entries(), QStringList({"甲---管理员", "乙---管理员"}));
            // A second connection changes 乙 after this window has listed both as administrators.
            DatabaseConnection other_copy;
            ASSERT_TRUE(other_copy.connect(folder.sales_database(), kDatabasePassword));
            ASSERT_TRUE(other_copy.execute(QStringLiteral("update 用户登录模块 set 权限='操作员' where 用户名='乙'")));
            take(road, QStringLiteral("甲---管理员"));
            EXPECT_EQ(dialogs.message_texts(), road.messages(QStringLiteral("至少要保留一个管理员账号")));
            EXPECT_EQ(accounts().at(0), rows[0]);
        }();
    }
}

// A file that holds no administrator at all (brought from elsewhere) still lets its operators
// be deleted and re-permissioned: nothing is taken away there.
TEST_F(LastAdministratorTest, WithoutAnyAdministratorOperatorsStillChange) {
    for (const AdministratorRoad& road : administrator_roads()) {
        SCOPED_TRACE(road.name);
        [&] {
            // With no administrator stored, removing or demoting an operator takes none away.
            start_with({{"乙", password_digest("b"), "操作员"}, {"丙", password_digest("c"), "操作员"}});
            take(road, QStringLiteral("乙---操作员"));
            EXPECT_EQ(dialogs.message_texts(), road.messages(road.done_message));
        }();
    }
}

TEST_F(UserAdminWindowTest, UnreachableDatabaseIsReportedAndTheWindowStays) {
    // With the database file gone, opening reports the failure as information and the window
    // stays, listing nothing.
    ASSERT_TRUE(QFile::remove(folder.sales_database()));
    open_window();
    EXPECT_EQ(dialogs.message_texts(), QStringList{"打开数据库失败"});
    EXPECT_EQ(dialogs.messages().at(0).icon, MessageIcon::information);
    EXPECT_TRUE(is_window_open<UserAdminWindow>());
    EXPECT_TRUE(entries().isEmpty());

    dialogs.clear_records();
    fill_registration("王五", "a", "a");
    press("按钮_注册");
    EXPECT_EQ(dialogs.message_texts(), QStringList{"用户注册失败"});
    EXPECT_EQ(box("编辑框_用户名")->text(), "王五");
    // A failed registration keeps the typed name and does not create the database file.
    EXPECT_FALSE(QFile::exists(folder.sales_database()));
}

}  // namespace
}  // namespace korvelin::testing
