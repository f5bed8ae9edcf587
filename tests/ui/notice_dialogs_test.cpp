// The notice and confirm dialogs opened as the program opens them: modally, answered by clicks.

#include <gtest/gtest.h>

#include <QLabel>
#include <QWindow>
#include <QPushButton>
#include <QTest>

#include "common/notice_dialogs.h"
#include "common/program_state.h"
#include "platform/widgets/window_manager.h"
#include "support/modal_helper.h"
#include "support/shown_text.h"

namespace korvelin::testing {
namespace {

// SetUp clears the shared notice request, so no test sees values left by another. TearDown closes
// any dialog a failed test left open.
class NoticeDialogsTest : public ::testing::Test {
protected:
    void SetUp() override { state().notice = NoticeRequest{}; }
    void TearDown() override { WindowManager::instance().close_all_windows_now(); }

    // A snapshot of what the dialog shows, taken inside the open callback while the modal dialog
    // is still up.
    struct Seen {
        QString text;
        QColor colour;
        QFont font;
        QString caption;
        QString native_title;  // what the window manager is given to show
    };
    // The text, colour and font all come from the label 透明标签1. The native title is "none" when the
    // dialog has no window handle yet.
    static Seen look_at(Window& dialog) {
        auto* label = dialog.control<QLabel>(QStringLiteral("透明标签1"));
        return {label->text(), label->palette().color(QPalette::WindowText), label->font(),
                dialog.caption(),
                dialog.windowHandle() ? dialog.windowHandle()->title() : QStringLiteral("none")};
    }
};

// The low byte is red, the next green and the high byte blue. So 255 is pure red and 0x123456
// gives red 0x56, green 0x34, blue 0x12.
TEST(WindowsColour, BytesAreBlueGreenRedFromHighToLow) {
    EXPECT_EQ(colour_from_windows_value(0), QColor(0, 0, 0));
    EXPECT_EQ(colour_from_windows_value(255), QColor(255, 0, 0));
    EXPECT_EQ(colour_from_windows_value(0xFF0000), QColor(0, 0, 255));
    EXPECT_EQ(colour_from_windows_value(0x00FF00), QColor(0, 255, 0));
    EXPECT_EQ(colour_from_windows_value(0x123456), QColor(0x56, 0x34, 0x12));
}

TEST_F(NoticeDialogsTest, NoticeShowsTheTextInItsColourAndClosesByItsButton) {
    Seen seen;
    // The callback runs once the dialog is shown. show_notice returns only after the click closes
    // the dialog, so seen is filled by the time of the checks.
    auto expectation = when_window_opens<NoticeDialog>([&](NoticeDialog& dialog) {
        seen = look_at(dialog);
        QTest::mouseClick(dialog.control<QPushButton>(QStringLiteral("图形按钮1")), Qt::LeftButton);
    });
    show_notice(QStringLiteral("删除成功！"), 255);
    EXPECT_TRUE(expectation->happened());
    EXPECT_FALSE(is_window_open<NoticeDialog>());
    EXPECT_EQ(seen.text, "删除成功！");
    EXPECT_EQ(seen.colour, QColor(255, 0, 0));
    EXPECT_EQ(seen.caption, "提示");
    EXPECT_EQ(state().notice.notice_text, "删除成功！");
    // Afterwards the request still holds this notice's text and colour, with a font size of 0 when
    // none is given.
    EXPECT_EQ(state().notice.notice_colour, 255);
    EXPECT_EQ(state().notice.notice_font_size, 0);
}

TEST_F(NoticeDialogsTest, NoticeWithoutColourOrSizeIsBlackAtTheDesignedSize) {
    // These values are planted first to prove that a later show_notice without colour or size
    // resets them to 0. It shows black at the designed pixel size of 24, not the old point size of
    // 12.
    state().notice.notice_colour = 255;  // a previous notice's values do not carry over
    state().notice.notice_font_size = 12;
    Seen seen;
    auto expectation = when_window_opens<NoticeDialog>([&](NoticeDialog& dialog) {
        seen = look_at(dialog);
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    show_notice(QStringLiteral("第一行\r\n第二行"));
    EXPECT_EQ(seen.colour, QColor(0, 0, 0));
    EXPECT_EQ(seen.font.pixelSize(), 24);
    EXPECT_EQ(state().notice.notice_font_size, 0);
    // Carriage return and line feed break the line once.
    EXPECT_EQ(seen.text, "第一行\n第二行");
}

TEST_F(NoticeDialogsTest, NoticeWithASizeUsesItInPoints) {
    Seen seen;
    auto expectation = when_window_opens<NoticeDialog>([&](NoticeDialog& dialog) {
        seen = look_at(dialog);
        dialog.close_window();
    });
    // A given size of 12 becomes the label's point size, where the default was a pixel size.
    show_notice(QStringLiteral("导出完成"), 255, 12);
    EXPECT_EQ(seen.font.pointSize(), 12);
}

// A request filled by the caller, then open_modal without show_notice: the dialog itself reads its
// text and size from the shared request.
TEST_F(NoticeDialogsTest, CallerFilledRequestIsShownByTheDialogItself) {
    NoticeRequest& request = state().notice;
    request.notice_text = QStringLiteral("请先选择作物");
    request.notice_colour = 255;
    request.notice_font_size = 18;
    Seen seen;
    auto expectation = when_window_opens<NoticeDialog>([&](NoticeDialog& dialog) {
        seen = look_at(dialog);
        dialog.close_window();
    });
    open_modal<NoticeDialog>();
    EXPECT_EQ(seen.text, "请先选择作物");
    EXPECT_EQ(seen.font.pointSize(), 18);
}

// How the confirm dialog is left, and what ask_confirm answers.
TEST_F(NoticeDialogsTest, ConfirmAnswersByTheLabelClickedOrZeroWhenClosed) {
    // Each case pairs a way of leaving the dialog with the value ask_confirm must return. The
    // labels answer yes or no; Esc and the close box answer confirm_no_choice.
    const struct {
        const char* how;
        std::function<void(ConfirmDialog&)> leave;
        int choice;
    } cases[] = {
        {"确定", [](ConfirmDialog& d) {
             QTest::mouseClick(d.control<QLabel>(QStringLiteral("透明标签2")), Qt::LeftButton);
         }, confirm_yes},
        {"取消", [](ConfirmDialog& d) {
             QTest::mouseClick(d.control<QLabel>(QStringLiteral("透明标签3")), Qt::LeftButton);
         }, confirm_no},
        {"Esc", [](ConfirmDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }, confirm_no_choice},
        {"close box", [](ConfirmDialog& d) { d.close(); }, confirm_no_choice},
        // The picture around a label does not answer.
        {"picture, then Esc", [](ConfirmDialog& d) {
             auto* frame = d.find_control(QStringLiteral("图片框1"));
             // Clicks the frame at (1, 1), inside the picture and away from the labels. If that
             // click had closed the dialog, no Esc is sent, and the expected answer stays
             // confirm_no_choice either way.
             QTest::mouseClick(frame, Qt::LeftButton, {}, QPoint(1, 1));
             if (d.is_closing()) return;
             QTest::keyClick(&d, Qt::Key_Escape);
         }, confirm_no_choice},
    };
    for (const auto& c : cases) {
        // A new expectation is set for each case, and every case must end with no confirm dialog
        // left open.
        auto expectation = when_window_opens<ConfirmDialog>(c.leave);
        EXPECT_EQ(ask_confirm(QStringLiteral("是否删除？")), c.choice) << c.how;
        EXPECT_TRUE(expectation->happened()) << c.how;
        EXPECT_FALSE(is_window_open<ConfirmDialog>()) << c.how;
    }
}

// The first answer is 1. The second dialog, left by Esc, returns 0, and the shared confirm_choice
// is 0 too, so an earlier yes is not reused.
TEST_F(NoticeDialogsTest, ConfirmYesOnceThenEscGivesZeroTheSecondTime) {
    {
        auto expectation = when_window_opens<ConfirmDialog>([](ConfirmDialog& d) {
            QTest::mouseClick(d.control<QLabel>(QStringLiteral("透明标签2")), Qt::LeftButton);
        });
        ASSERT_EQ(ask_confirm(QStringLiteral("是否删除？")), 1);
    }
    auto expectation = when_window_opens<ConfirmDialog>(
        [](ConfirmDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); });
    EXPECT_EQ(ask_confirm(QStringLiteral("是否删除？")), 0);
    EXPECT_EQ(state().notice.confirm_choice, 0);
}

// A notice or a question may name a product or a farmer: a name holding tags shows as it was typed.
TEST_F(NoticeDialogsTest, NoticeAndConfirmShowANameHoldingTagsAsTyped) {
    const QString text = QStringLiteral("【<b>复合肥</b>】库存不足\r\n<i>张三</i>的订单是否继续？");
    // Only the CR-LF pair changes, into one line feed. The tags stay exactly as typed in both
    // dialogs.
    const QString shown_as = QStringLiteral("【<b>复合肥</b>】库存不足\n<i>张三</i>的订单是否继续？");
    QString notice, question;
    {
        auto expectation = when_window_opens<NoticeDialog>([&](NoticeDialog& dialog) {
            notice = shown_text(*dialog.control<QLabel>(QStringLiteral("透明标签1")));
            QTest::mouseClick(dialog.control<QPushButton>(QStringLiteral("图形按钮1")), Qt::LeftButton);
        });
        show_notice(text, 255);
    }
    {
        auto expectation = when_window_opens<ConfirmDialog>([&](ConfirmDialog& dialog) {
            question = shown_text(*dialog.control<QLabel>(QStringLiteral("透明标签1")));
            QTest::mouseClick(dialog.control<QLabel>(QStringLiteral("透明标签3")), Qt::LeftButton);
        });
        EXPECT_EQ(ask_confirm(text), confirm_no);
    }
    EXPECT_EQ(notice, shown_as);
    EXPECT_EQ(question, shown_as);
}

// The colour 255 gives red. The caption is empty, but the native title is kEmptyCaptionTitle and
// never empty.
TEST_F(NoticeDialogsTest, ConfirmShowsTheQuestionInItsColourWithAnEmptyCaption) {
    Seen seen;
    auto expectation = when_window_opens<ConfirmDialog>([&](ConfirmDialog& dialog) {
        seen = look_at(dialog);
        dialog.close_window();
    });
    ask_confirm(QStringLiteral("    没有查到你的土地养分数据，请输入土壤养分。\r\n    是否继续？"), 255);
    EXPECT_EQ(seen.text, "    没有查到你的土地养分数据，请输入土壤养分。\n    是否继续？");
    EXPECT_EQ(seen.colour, QColor(255, 0, 0));
    EXPECT_EQ(seen.caption, "");
    // Never an empty native title: Qt would show the program's name instead.
    EXPECT_EQ(seen.native_title, kEmptyCaptionTitle);
}

}  // namespace
}  // namespace korvelin::testing
