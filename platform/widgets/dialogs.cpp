/*
 * Routes every message, input, file and print-preview request through one responder. The free
 * functions build a request and hand it to dialog_responder(), which returns the installed
 * responder or, when none is installed, a static QtDialogResponder that shows real Qt dialogs. The
 * installed pointer lives in a function-local static that set_dialog_responder swaps and returns,
 * so a test can install its own responder and later put the previous one back. The Qt dialogs are
 * parented to the active modal widget or active window, show their texts as plain text, and the
 * message and input boxes are widened so their titles fit. qt_file_filter turns the callers'
 * pipe-separated filters into Qt's form.
 */
#include "platform/widgets/dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>
#include <QSpacerItem>
#include <QStringList>

#include <algorithm>

#include <utility>

#include "platform/widgets/page_preview_dialog.h"

namespace korvelin {

namespace {

// The modal widget comes first, so a box opened from inside another dialog sits over that dialog.
// With neither a modal widget nor an active window the result is nullptr and the box opens without
// a parent.
QWidget* dialog_parent() {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    return QApplication::activeWindow();
}

// MessageIcon::none falls through to NoIcon.
QMessageBox::Icon qt_icon(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::information: return QMessageBox::Information;
        case MessageIcon::warning: return QMessageBox::Warning;
        case MessageIcon::stop: return QMessageBox::Critical;
        case MessageIcon::question: return QMessageBox::Question;
        case MessageIcon::none: break;
    }
    return QMessageBox::NoIcon;
}

// A message box sizes itself to its text alone; a short text leaves its title no room beside the
// window manager's buttons. A spacer across the box's grid holds it at the width it needs.
void make_room_for_title(QMessageBox& box, const QString& title) {
    // When the box's layout is not a grid the cast gives null, and the box keeps the width it
    // chose itself.
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid) return;
    // The spacer goes in a new row below the last one and spans every column, so it sets a minimum
    // width without moving the text or the buttons. Its width is the bold title's width plus
    // kTitleBarButtonsReserve.
    grid->addItem(new QSpacerItem(dialog_width_for_title(title, box.font()), 0, QSizePolicy::Minimum,
                                  QSizePolicy::Expanding),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

class QtDialogResponder final : public DialogResponder {
public:
    int message(const MessageRequest& request) override {
        QMessageBox box(qt_icon(request.icon), request.title, request.text, QMessageBox::NoButton,
                        dialog_parent());
        // A message may name what the operator typed (a product, a farmer, a password): shown as
        // typed, never taken for markup.
        box.setTextFormat(Qt::PlainText);
        make_room_for_title(box, request.title);
        // Each button set also fixes the Escape button: OK for a lone OK box, Cancel for
        // OK/Cancel, No for Yes/No.
        switch (request.buttons) {
            case MessageButtons::ok:
                box.setStandardButtons(QMessageBox::Ok);
                box.setEscapeButton(QMessageBox::Ok);
                break;
            case MessageButtons::ok_cancel:
                box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
                box.setEscapeButton(QMessageBox::Cancel);
                break;
            case MessageButtons::yes_no:
                box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
                box.setEscapeButton(QMessageBox::No);
                break;
        }
        // exec() gives the pressed standard button. Any other result falls to the answer below,
        // which matches the Escape button of each set. For example, ok_cancel gives answer_cancel.
        switch (box.exec()) {
            case QMessageBox::Ok: return answer_ok;
            case QMessageBox::Yes: return answer_yes;
            case QMessageBox::No: return answer_no;
            case QMessageBox::Cancel: return answer_cancel;
            default: break;
        }
        return request.buttons == MessageButtons::ok       ? answer_ok
               : request.buttons == MessageButtons::yes_no ? answer_no
                                                           : answer_cancel;
    }

    // Gives nullopt when the dialog is not accepted; otherwise gives the text as it stands, which
    // may be empty.
    std::optional<QString> input(const InputRequest& request) override {
        QInputDialog dialog(dialog_parent());
        dialog.setInputMode(QInputDialog::TextInput);
        dialog.setWindowTitle(request.title);
        dialog.setLabelText(request.prompt);
        dialog.setTextValue(request.initial_text);
        for (QLabel* label : dialog.findChildren<QLabel*>()) label->setTextFormat(Qt::PlainText);  // as above
        // Wide enough for the whole title and the whole prompt on one line.
        const int prompt_width = QFontMetrics(dialog.font()).horizontalAdvance(request.prompt) +
                                 kDialogSideMargins;
        // The box's layout fixes its size (asking for the size hint makes the layout), so the
        // width goes in as a spacer.
        const int width = std::max(dialog_width_for_title(request.title, dialog.font()), prompt_width);
        (void)dialog.sizeHint();
        // The spacer is added only after sizeHint() has built the layout. With no layout nothing
        // is added and Qt's own width stands. A Minimum policy makes the width a lower bound, so a
        // longer text can still widen the box.
        if (QLayout* layout = dialog.layout())
            layout->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum));
        if (dialog.exec() != QDialog::Accepted) return std::nullopt;
        return dialog.textValue();
    }

    // Open dialogs start in initial_folder. Save dialogs start at initial_name inside that folder,
    // or at the bare name when there is no folder, or at the folder when no name is given. For
    // example, "C:/data" with "a.xlsx" starts at "C:/data/a.xlsx".
    QString file(const FileRequest& request) override {
        const QString filter = qt_file_filter(request.filter);
        if (request.kind == FileDialogKind::open)
            return QFileDialog::getOpenFileName(dialog_parent(), request.title,
                                                request.initial_folder, filter);
        QString start = request.initial_folder;
        if (!request.initial_name.isEmpty())
            start = start.isEmpty() ? request.initial_name
                                    : QDir(start).filePath(request.initial_name);
        return QFileDialog::getSaveFileName(dialog_parent(), request.title, start, filter);
    }

    void print_preview(const PreviewRequest& request) override {
        // The page-by-page preview needs paint_page and more than kPagesPreviewedAtOnce pages. A
        // print of exactly 100 pages, or one without paint_page, goes to Qt's preview, which draws
        // every page through paint.
        if (request.paint_page && request.page_count > kPagesPreviewedAtOnce) {
            PagePreviewDialog dialog(request, dialog_parent());
            dialog.exec();
            return;
        }
        QPrintPreviewDialog dialog(request.printer, dialog_parent());
        if (!request.title.isEmpty()) dialog.setWindowTitle(request.title);
        // The dialog opens at 80% of the primary screen's available size; without a primary screen
        // it keeps its default size.
        if (QScreen* screen = QGuiApplication::primaryScreen())
            dialog.resize(screen->availableSize() * 0.8);
        // The lambda holds request by reference. This is valid because exec() returns before this
        // function does. Qt asks for the pages again each time it needs them, whether for the
        // preview or for printing.
        QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                         [&request](QPrinter* printer) { request.paint(*printer); });
        dialog.exec();
    }
};

// Returns a reference to the static pointer, so set_dialog_responder can replace it in place.
// nullptr stands for the Qt responder.
DialogResponder*& installed_responder() {
    static DialogResponder* responder = nullptr;
    return responder;
}

}  // namespace

// For example, a 10-point font is measured bold at 12 points, and a 15-pixel font at 18 pixels
// (integer 15*6/5). A font with neither size set is only made bold. The title's advance plus the
// 120 reserve is the width.
int dialog_width_for_title(const QString& title, const QFont& font) {
    // Title bars draw their text bold, often larger than the dialog's own font.
    QFont title_font = font;
    title_font.setBold(true);
    if (font.pointSizeF() > 0)
        title_font.setPointSizeF(font.pointSizeF() * 1.2);
    else if (font.pixelSize() > 0)
        title_font.setPixelSize(font.pixelSize() * 6 / 5);
    return QFontMetrics(title_font).horizontalAdvance(title) + kTitleBarButtonsReserve;
}

DialogResponder* set_dialog_responder(DialogResponder* responder) {
    // std::exchange stores the new pointer and returns the old one, so
    // set_dialog_responder(previous) restores the earlier state.
    return std::exchange(installed_responder(), responder);
}

DialogResponder& dialog_responder() {
    // Built on the first call and kept for the rest of the program. It answers whenever no
    // responder is installed.
    static QtDialogResponder qt_responder;
    DialogResponder* r = installed_responder();
    return r ? *r : qt_responder;
}

int message_box(const QString& text, const QString& title, MessageButtons buttons, MessageIcon icon) {
    MessageRequest request{text, title.isEmpty() ? kDefaultMessageTitle : title, buttons, icon};
    return dialog_responder().message(request);
}

std::optional<QString> input_box(const QString& prompt, const QString& title,
                                 const QString& initial_text) {
    return dialog_responder().input(InputRequest{prompt, title, initial_text});
}

QString open_file_dialog(const QString& title, const QString& filter, const QString& initial_folder) {
    return dialog_responder().file(
        FileRequest{FileDialogKind::open, title, filter, initial_folder, {}});
}

QString save_file_dialog(const QString& title, const QString& filter, const QString& initial_folder,
                         const QString& initial_name) {
    return dialog_responder().file(
        FileRequest{FileDialogKind::save, title, filter, initial_folder, initial_name});
}

void print_preview(const PreviewRequest& request) { dialog_responder().print_preview(request); }

// Parts alternate between description and patterns. For example, "Text|*.txt; *.csv|All|" splits
// into "Text", "*.txt; *.csv", "All" and "" and becomes "Text (*.txt *.csv);;All (*)". An empty
// pattern list becomes "*", a pair that is empty on both sides is skipped, and an entry without a
// description is just its globs.
QString qt_file_filter(const QString& filter) {
    if (!filter.contains(QLatin1Char('|'))) return filter;
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList entries;
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        const QString description = parts[i].trimmed();
        const QString patterns = i + 1 < parts.size() ? parts[i + 1].trimmed() : QString();
        if (description.isEmpty() && patterns.isEmpty()) continue;
        QStringList globs = patterns.split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& g : globs) g = g.trimmed();
        if (globs.isEmpty()) globs << QStringLiteral("*");
        entries << (description.isEmpty() ? globs.join(QLatin1Char(' '))
                                           : description + QStringLiteral(" (") +
                                                 globs.join(QLatin1Char(' ')) + QLatin1Char(')'));
    }
    return entries.join(QStringLiteral(";;"));
}

}  // namespace korvelin
