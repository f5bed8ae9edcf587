/*
 * Shows a notice dialog and a yes/no dialog. Their text, colour and font size travel through the
 * shared state().notice request rather than through arguments. show_notice and ask_confirm fill
 * the request and then open the dialog modally, and each dialog's created() copies the request
 * onto its message label. ConfirmDialog writes the user's choice back into the same request.
 * Because ask_confirm resets the choice first, closing the dialog with Escape returns
 * confirm_no_choice.
 */
#include "common/notice_dialogs.h"

#include <QFont>
#include <QLabel>
#include <QPalette>
#include <QPushButton>

#include "common/program_state.h"
#include "platform/widgets/window_manager.h"

namespace korvelin {

namespace {

const QString kMessageLabel = QStringLiteral("透明标签1");
// The message label's designed size, kept when a request gives none.
constexpr int kDesignedPixelSize = 24;

void set_pixel_font(QLabel& label, int pixel_size, bool bold) {
    QFont font(QStringLiteral("微软雅黑"));
    font.setPixelSize(pixel_size);
    font.setBold(bold);
    label.setFont(font);
}

void fill_request(const QString& text, int colour, int font_size) {
    NoticeRequest& request = state().notice;
    request.notice_text = text;
    request.notice_colour = colour;
    request.notice_font_size = font_size;
}

}  // namespace

// Takes the low byte as red, the next as green and the third as blue, and ignores the top byte.
// For example, 0x0000FF gives pure red and 0xFF0000 gives pure blue.
QColor colour_from_windows_value(int value) {
    const auto bits = static_cast<unsigned>(value);
    return QColor(int(bits & 0xFFu), int((bits >> 8) & 0xFFu), int((bits >> 16) & 0xFFu));
}

void apply_notice_request(QLabel& label) {
    const NoticeRequest& request = state().notice;
    // Texts come with carriage return and line feed; a label breaks lines on the line feed.
    QString text = request.notice_text;
    text.remove(QLatin1Char('\r'));
    label.setText(text);
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, colour_from_windows_value(request.notice_colour));
    label.setPalette(palette);
    QFont font = label.font();
    // A positive size is taken in points. Zero or a negative size falls back to the designed 24
    // pixels, so a request with no size keeps the dialog's designed look.
    if (request.notice_font_size > 0)
        font.setPointSize(request.notice_font_size);
    else
        font.setPixelSize(kDesignedPixelSize);
    label.setFont(font);
}

NoticeDialog::NoticeDialog() : Window(QStringLiteral("notice_dialog")) {
    set_escape_closes(true);
    set_centred(true);
    // The constructor gives the label its designed font; created() then overrides its text, colour
    // and size from the request.
    set_pixel_font(*control<QLabel>(kMessageLabel), kDesignedPixelSize, false);
    connect(control<QPushButton>(QStringLiteral("图形按钮1")), &QPushButton::clicked, this,
            [this] { notice_ok_clicked(); });
}

void NoticeDialog::created() { apply_notice_request(*control<QLabel>(kMessageLabel)); }

void NoticeDialog::notice_ok_clicked() { close_window(); }

ConfirmDialog::ConfirmDialog() : Window(QStringLiteral("confirm_dialog")) {
    set_escape_closes(true);
    set_centred(true);
    set_pixel_font(*control<QLabel>(kMessageLabel), kDesignedPixelSize, false);
    set_pixel_font(*control<QLabel>(QStringLiteral("透明标签2")), kDesignedPixelSize, true);
    set_pixel_font(*control<QLabel>(QStringLiteral("透明标签3")), kDesignedPixelSize, true);
    // The yes and no choices are labels, so they answer a left mouse press rather than a clicked
    // signal.
    on_left_button_down(QStringLiteral("透明标签2"), [this] { confirm_yes_clicked(); });
    on_left_button_down(QStringLiteral("透明标签3"), [this] { confirm_no_clicked(); });
}

void ConfirmDialog::created() { apply_notice_request(*control<QLabel>(kMessageLabel)); }

void ConfirmDialog::confirm_yes_clicked() {
    state().notice.confirm_choice = confirm_yes;
    close_window();
}

void ConfirmDialog::confirm_no_clicked() {
    state().notice.confirm_choice = confirm_no;
    close_window();
}

void show_notice(const QString& text, int colour, int font_size) {
    fill_request(text, colour, font_size);
    open_modal<NoticeDialog>();
}

int ask_confirm(const QString& text, int colour, int font_size) {
    fill_request(text, colour, font_size);
    // The choice is reset before opening, so a choice left over from an earlier dialog can never
    // be returned.
    state().notice.confirm_choice = confirm_no_choice;
    open_modal<ConfirmDialog>();
    return state().notice.confirm_choice;
}

}  // namespace korvelin
