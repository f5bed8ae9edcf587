// The dialog functions as callers see them through the scripted responder.

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QMessageBox>
#include <QFontMetrics>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "platform/widgets/dialogs.h"
#include "platform/widgets/ui_setup.h"
#include "support/scripted_responder.h"
#include "support/shown_text.h"

namespace korvelin::testing {
namespace {

// The four answer codes are pinned to 0, 1, 5 and 6. Each case scripts one answer and expects
// message_box to return that code unchanged.
TEST(Dialogs, MessageBoxReturnsTheAnswerCodes) {
    const struct {
        MessageButtons buttons;
        int answer;
    } cases[] = {{MessageButtons::ok_cancel, answer_ok}, {MessageButtons::ok_cancel, answer_cancel},
                 {MessageButtons::yes_no, answer_yes},   {MessageButtons::yes_no, answer_no}};
    EXPECT_EQ(answer_ok, 0);
    EXPECT_EQ(answer_cancel, 1);
    EXPECT_EQ(answer_yes, 5);
    EXPECT_EQ(answer_no, 6);
    for (const auto& c : cases) {
        // A new responder for each case, so that an answer queued for one case cannot be taken by
        // the next.
        ScriptedResponder dialogs;
        dialogs.answer(c.answer);
        EXPECT_EQ(message_box("问题", "提示：", c.buttons), c.answer);
    }
}

// The responder keeps one MessageRequest per box, holding its text, title, icon and buttons
// exactly as they were passed to message_box.
TEST(Dialogs, MessageBoxRecordsTextTitleIconAndButtons) {
    ScriptedResponder dialogs;
    dialogs.answer(answer_yes);
    message_box("是否删除该用户？此操作无法恢复!!!", "警告", MessageButtons::yes_no, MessageIcon::warning);
    ASSERT_EQ(dialogs.messages().size(), 1u);
    const MessageRequest& m = dialogs.messages()[0];
    EXPECT_EQ(m.text, "是否删除该用户？此操作无法恢复!!!");
    EXPECT_EQ(m.title, "警告");
    EXPECT_EQ(m.icon, MessageIcon::warning);
    EXPECT_EQ(m.buttons, MessageButtons::yes_no);
}

// A box with only a text and no scripted answer returns answer_ok. It gets the default title "信息："
// and no icon.
TEST(Dialogs, MessageBoxWithoutTitleShowsTheDefaultTitle) {
    ScriptedResponder dialogs;
    EXPECT_EQ(message_box("数据库连接失败"), answer_ok);
    EXPECT_EQ(dialogs.messages().at(0).title, "信息：");
    EXPECT_EQ(dialogs.messages().at(0).icon, MessageIcon::none);
    EXPECT_EQ(dialogs.last_text(), "数据库连接失败");
}

// The yes answer is queued before the plain notice. The notice must not take it, so the question
// that follows still gets answer_yes, and both texts are recorded in order.
TEST(Dialogs, NoticeBeforeAQuestionDoesNotTakeTheQuestionsAnswer) {
    ScriptedResponder dialogs;
    dialogs.answer(answer_yes);
    message_box("已保存");
    EXPECT_EQ(message_box("继续？", "提示", MessageButtons::yes_no), answer_yes);
    EXPECT_EQ(dialogs.message_texts(), QStringList({"已保存", "继续？"}));
}

// The inner responder takes the box shown inside its scope. Once it is destroyed, requests go back
// to the outer one, which therefore records only "外面".
TEST(Dialogs, InnerResponderGivesBackToTheOuterOne) {
    ScriptedResponder outer;
    {
        ScriptedResponder inner;
        message_box("里面");
    }
    message_box("外面");
    EXPECT_EQ(outer.message_texts(), QStringList({"外面"}));
}

// A question with no scripted answer adds a non-fatal failure whose message contains "unscripted
// question", and message_box returns the refusing answer_cancel.
TEST(Dialogs, UnscriptedQuestionFailsTheTestAndIsRefused) {
    int answer = -1;
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedResponder dialogs;
            answer = message_box("您确定退出本程序？", "提示：", MessageButtons::ok_cancel);
        },
        "unscripted question");
    EXPECT_EQ(answer, answer_cancel);
}

// A scripted yes for an ok_cancel box is rejected with a failure mentioning "not a button", and
// the box returns answer_cancel instead.
TEST(Dialogs, AnswerTheBoxDoesNotOfferFailsTheTest) {
    int answer = -1;
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedResponder dialogs;
            dialogs.answer(answer_yes);
            answer = message_box("?", "", MessageButtons::ok_cancel);
        },
        "not a button");
    EXPECT_EQ(answer, answer_cancel);
}

// Input answers are taken in queue order. A typed text, an empty text and nullopt for a cancelled
// box come back as three different results.
TEST(Dialogs, InputBoxGivesTextEmptyTextOrCancel) {
    ScriptedResponder dialogs;
    dialogs.answer_input("新密码");
    dialogs.answer_input("");
    dialogs.answer_input(std::nullopt);
    EXPECT_EQ(input_box("请输入新密码", "修改密码"), std::optional<QString>("新密码"));
    EXPECT_EQ(input_box("请输入新密码", "修改密码"), std::optional<QString>(""));
    EXPECT_EQ(input_box("请输入新密码", "修改密码"), std::nullopt);
    ASSERT_EQ(dialogs.inputs().size(), 3u);
    EXPECT_EQ(dialogs.inputs()[0].prompt, "请输入新密码");
    EXPECT_EQ(dialogs.inputs()[0].title, "修改密码");
}

// Open and save requests are recorded with their kind, initial folder and initial name. The empty
// answer queued second comes back unchanged from save_file_dialog.
TEST(Dialogs, FileDialogsPassTheirRequestAndAnswer) {
    ScriptedResponder dialogs;
    dialogs.answer_file("/tmp/土壤.xlsx");
    dialogs.answer_file("");
    EXPECT_EQ(open_file_dialog("", "excel文件（*.xlsx;*.xls）|*.xlsx;*.xls", "/opt/shop"), "/tmp/土壤.xlsx");
    EXPECT_EQ(save_file_dialog("", "", "/opt/shop", "肥料销售记录(2021年12月5日).xlsx"), "");
    ASSERT_EQ(dialogs.files().size(), 2u);
    EXPECT_EQ(dialogs.files()[0].kind, FileDialogKind::open);
    EXPECT_EQ(dialogs.files()[0].initial_folder, "/opt/shop");
    EXPECT_EQ(dialogs.files()[1].kind, FileDialogKind::save);
    EXPECT_EQ(dialogs.files()[1].initial_name, "肥料销售记录(2021年12月5日).xlsx");
}

// A "name|patterns" pair turns into "name (patterns)", with ';' between patterns becoming a space,
// and several pairs are joined by ";;". For example, "表格|*.xlsx|全部|*.*" becomes "表格 (*.xlsx);;全部
// (*.*)". An empty pattern becomes "*", a text with no '|' stays as it is, and an empty filter
// stays empty.
TEST(Dialogs, FileFilterTurnsIntoQtsForm) {
    const struct {
        const char* given;
        const char* qt;
    } cases[] = {
        {"excel文件（*.xlsx;*.xls）|*.xlsx;*.xls", "excel文件（*.xlsx;*.xls） (*.xlsx *.xls)"},
        {"表格|*.xlsx|全部|*.*", "表格 (*.xlsx);;全部 (*.*)"},
        {"文本|", "文本 (*)"},
        {"Images (*.png)", "Images (*.png)"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(qt_file_filter(QString::fromUtf8(c.given)), QString::fromUtf8(c.qt)) << c.given;
}

// The default responder shows real Qt message boxes; a test presses their buttons by role.
void when_message_box_appears(std::function<void(QMessageBox&)> act) {
    // The zero timer fires inside the modal loop that message_box starts, where the box is the
    // active modal widget. act must press a button or otherwise close the box, or the waiting
    // message_box call would not return.
    QTimer::singleShot(0, [act] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            ADD_FAILURE() << "no message box";
            return;
        }
        act(*box);
    });
}

// Clicking Cancel on the real box gives answer_cancel. An empty title is replaced by the default
// "信息：" on the real box too.
TEST(RealDialogs, MessageBoxAnswersByTheButtonPressed) {
    QString title;
    when_message_box_appears([&](QMessageBox& box) {
        title = box.windowTitle();
        box.button(QMessageBox::Cancel)->click();
    });
    EXPECT_EQ(message_box("您确定退出本程序？", "", MessageButtons::ok_cancel), answer_cancel);
    EXPECT_EQ(title, "信息：");

    when_message_box_appears([](QMessageBox& box) { box.button(QMessageBox::Yes)->click(); });
    EXPECT_EQ(message_box("?", "警告", MessageButtons::yes_no, MessageIcon::warning), answer_yes);
}

TEST(RealDialogs, BoxesAreWideEnoughForTheirTitleAndPrompt) {
    // A short message under the default title, and the long title and prompt of the account
    // window's permission change.
    int message_width = 0;
    // The box must be at least as wide as its title's advance plus 100 pixels, leaving room beside
    // the title bar's buttons.
    int needed_for_title = 0;
    when_message_box_appears([&](QMessageBox& box) {
        message_width = box.width();
        needed_for_title = QFontMetrics(box.font()).horizontalAdvance(box.windowTitle()) + 100;
        box.button(QMessageBox::Ok)->click();
    });
    message_box("成功");
    EXPECT_GE(message_width, needed_for_title) << "room for \"信息：\" beside the title bar's buttons";

    const QString title = QStringLiteral("修改权限【\"操作员\"一般权限，\"管理员\"最高权限】");
    const QString prompt = QStringLiteral("请输入\"操作员\"或\"管理员\"");
    int input_width = 0;
    int title_width = 0;
    int prompt_width = 0;
    // Uses the same zero-timer approach for the input box, measured with the dialog's own font.
    // reject() then makes input_box return nullopt.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            ADD_FAILURE() << "no input box";
            return;
        }
        input_width = dialog->width();
        const QFontMetrics metrics(dialog->font());
        title_width = metrics.horizontalAdvance(title) + 100;
        prompt_width = metrics.horizontalAdvance(prompt);
        dialog->reject();
    });
    EXPECT_EQ(input_box(prompt, title), std::nullopt);
    EXPECT_GE(input_width, title_width);
    EXPECT_GE(input_width, prompt_width);
}

// A message or a prompt may name what the operator typed (a product, a farmer): a box would take a
// name holding tags for markup and show it bold without them.
TEST(RealDialogs, MessageAndPromptShowTheirTextsAsTheyStand) {
    const QString message = QStringLiteral("【<b>复合肥</b>】库存不足，<i>张三</i>的订单未保存");
    QString shown;
    when_message_box_appears([&](QMessageBox& box) {
        // The label is found by the object name Qt gives a message box's text label. If that label
        // is missing, shown stays empty and the comparison below fails.
        if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) shown = shown_text(*label);
        box.button(QMessageBox::Ok)->click();
    });
    message_box(message);
    EXPECT_EQ(shown, message);

    const QString prompt = QStringLiteral("请输入<b>张三</b>的新密码");
    QStringList prompts;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            ADD_FAILURE() << "no input box";
            return;
        }
        // Collects what every label of the input dialog shows. Exactly one label is expected,
        // showing the prompt with its tags as text.
        for (const QLabel* label : dialog->findChildren<QLabel*>()) prompts << shown_text(*label);
        dialog->reject();
    });
    EXPECT_EQ(input_box(prompt, QStringLiteral("修改密码")), std::nullopt);
    EXPECT_EQ(prompts, QStringList{prompt});
}

// Escape gives the refusing answer of each button set: ok for an ok-only box, cancel for ok_cancel
// and no for yes_no.
TEST(RealDialogs, EscapeGivesTheRefusingAnswer) {
    const struct {
        MessageButtons buttons;
        int answer;
    } cases[] = {{MessageButtons::ok, answer_ok}, {MessageButtons::ok_cancel, answer_cancel},
                 {MessageButtons::yes_no, answer_no}};
    for (const auto& c : cases) {
        when_message_box_appears([](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); });
        EXPECT_EQ(message_box("?", "提示", c.buttons), c.answer);
    }
}

// After setup_ui, Qt's own "Cancel" text is translated, and each mapped design font name
// substitutes to kChineseFontFace, compared without regard to case.
TEST(UiSetup, QtTextsAreChineseAndDesignFontsMapToTheChineseFace) {
    setup_ui();
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "取消");
    for (const QString& name : mapped_font_names())
        EXPECT_EQ(QFont::substitute(name).compare(kChineseFontFace, Qt::CaseInsensitive), 0)
            << name.toStdString();
    EXPECT_TRUE(mapped_font_names().contains("仿宋_GB2312"));
}

}  // namespace
}  // namespace korvelin::testing
