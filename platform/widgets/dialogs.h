#pragma once
// Message box, input box and file dialogs, all answered by one replaceable responder.
//
//   if (message_box("您确定退出本程序？", "提示：", MessageButtons::ok_cancel) != answer_ok) return false;
//   message_box("数据库连接失败");                       // no title: shows "信息："
//   std::optional<QString> pw = input_box("请输入新密码", "修改密码");   // nullopt = cancelled
//   QString path = open_file_dialog("", "excel文件（*.xlsx;*.xls）|*.xlsx;*.xls", program_folder());
//   if (path.isEmpty()) return;                          // cancelled
//
// The default responder shows real Qt dialogs (buttons chosen by role, so with the zh_CN
// translation they read 确定/取消/是/否). Tests install a ScriptedResponder
// (tests/support/scripted_responder.h) that records every request and answers from a queue.

#include <QFont>
#include <QSizeF>
#include <QString>

#include <functional>
#include <optional>

class QPainter;
class QPrinter;

namespace korvelin {

// Answer codes of message_box.
enum Answer : int { answer_ok = 0, answer_cancel = 1, answer_yes = 5, answer_no = 6 };

enum class MessageButtons { ok, ok_cancel, yes_no };
enum class MessageIcon { none, information, warning, stop, question };

// The title a message box shows when given none.
inline const QString kDefaultMessageTitle = QStringLiteral("信息：");

struct MessageRequest {
    QString text;
    QString title;  // never empty: the default title is filled in before the responder sees it
    MessageButtons buttons = MessageButtons::ok;
    MessageIcon icon = MessageIcon::none;
};

struct InputRequest {
    QString prompt;
    QString title;
    QString initial_text;
};

enum class FileDialogKind { open, save };

struct FileRequest {
    FileDialogKind kind = FileDialogKind::open;
    QString title;
    QString filter;          // as the caller wrote it: "description|patterns|description|patterns"
    QString initial_folder;
    QString initial_name;    // save dialogs
};

// A modal print preview: paint renders every page of the print onto the printer it is given
// (the preview's own printer while previewing, the chosen printer when the operator prints) and
// returns false when it could not (it has then reported why). printer carries the page settings.
// A print that can draw its pages one at a time also gives page_count, page_size (in units of
// 1/96 inch) and paint_page (one page, from 1, on a painter in those units): a long print is then
// previewed page by page as the operator looks at it, instead of every page being drawn first.
struct PreviewRequest {
    QString title;
    QPrinter* printer = nullptr;
    std::function<bool(QPrinter&)> paint;
    int page_count = 0;
    QSizeF page_size;
    std::function<void(QPainter&, int page)> paint_page;
};

// Up to this many pages the preview is Qt's print preview, which draws every page before it shows;
// longer prints are previewed page by page (platform/page_preview_dialog.h).
inline constexpr int kPagesPreviewedAtOnce = 100;

// Whoever answers the dialogs: a person through Qt dialogs, or a test script.
class DialogResponder {
public:
    virtual ~DialogResponder() = default;
    // Returns one of the answer codes allowed by request.buttons.
    virtual int message(const MessageRequest& request) = 0;
    virtual std::optional<QString> input(const InputRequest& request) = 0;
    // The chosen path, or empty text when cancelled.
    virtual QString file(const FileRequest& request) = 0;
    // Shows the preview until the operator closes it (printing from it, or not).
    virtual void print_preview(const PreviewRequest& request) = 0;
};

// Message and input boxes are at least as wide as their title needs in the title bar (beside the
// window manager's icon and buttons), and an input box shows its whole prompt on one line.
inline constexpr int kTitleBarButtonsReserve = 120;
inline constexpr int kDialogSideMargins = 48;
int dialog_width_for_title(const QString& title, const QFont& font);

// Installs a responder (not owned); nullptr restores the one that shows Qt dialogs. Returns the
// responder installed before (nullptr for the Qt one), for putting it back.
DialogResponder* set_dialog_responder(DialogResponder* responder);
DialogResponder& dialog_responder();

// An empty title shows kDefaultMessageTitle. Closing the box without a button gives the answer
// of its Cancel or No button (OK for a box with OK alone).
int message_box(const QString& text, const QString& title = {},
                MessageButtons buttons = MessageButtons::ok, MessageIcon icon = MessageIcon::none);

// One line of plain (visible) text entry. nullopt when cancelled; an empty entry is "".
std::optional<QString> input_box(const QString& prompt, const QString& title,
                                 const QString& initial_text = {});

// Empty text when cancelled.
QString open_file_dialog(const QString& title, const QString& filter, const QString& initial_folder);
QString save_file_dialog(const QString& title, const QString& filter, const QString& initial_folder,
                         const QString& initial_name);

// Opens the print preview of request and returns when it has closed.
void print_preview(const PreviewRequest& request);

// "excel文件（*.xlsx;*.xls）|*.xlsx;*.xls" -> "excel文件（*.xlsx;*.xls） (*.xlsx *.xls)"; entries
// separated by ";;". A filter without a '|' is taken to be in Qt's own form already.
QString qt_file_filter(const QString& filter);

}  // namespace korvelin
