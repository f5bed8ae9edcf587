#pragma once
// The program's own modal message windows, for messages that must stand out in a large coloured
// font. Used like subroutines through state().notice:
//
//   show_notice("删除成功！", 255);                       // red text, designed size
//   if (ask_confirm("确定要删除吗？") == 1) { ... }         // act only on 1 ("确定")
//
// A caller may also fill notice_text / notice_colour / notice_font_size itself and run
// open_modal<NoticeDialog>(); a value it does not set keeps the one of the previous notice.
//
// Colours are Windows colour values: blue, green and red bytes from high to low, so 255 is red
// and 0 black. A font size of 0 keeps the label's designed size.

#include <QColor>
#include <QString>

#include "platform/widgets/window.h"

class QLabel;

namespace korvelin {

// Answers of ask_confirm.
inline constexpr int confirm_no_choice = 0;
inline constexpr int confirm_yes = 1;
inline constexpr int confirm_no = 2;

// The colour a Windows colour value stands for.
QColor colour_from_windows_value(int value);

// Puts the request's text, colour and size on a message label.
void apply_notice_request(QLabel& label);

class NoticeDialog : public Window {
    Q_OBJECT
public:
    NoticeDialog();

protected:
    void created() override;  // notice_dialog_created

private:
    void notice_ok_clicked();
};

class ConfirmDialog : public Window {
    Q_OBJECT
public:
    ConfirmDialog();

protected:
    void created() override;  // confirm_dialog_created

private:
    void confirm_yes_clicked();
    void confirm_no_clicked();
};

// Shows the text in NoticeDialog and returns once it has closed.
void show_notice(const QString& text, int colour = 0, int font_size = 0);

// Asks the question in ConfirmDialog: confirm_yes, confirm_no, or confirm_no_choice when the
// dialog was closed by its close box or Esc.
int ask_confirm(const QString& text, int colour = 0, int font_size = 0);

}  // namespace korvelin
