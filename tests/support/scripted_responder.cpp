/*
 * Each answer_* call appends to one FIFO queue per dialog kind, and each dialog call records its
 * request and then takes the front of its own queue. The constructor installs this object as the
 * responder and keeps the one it replaced. The destructor puts that one back and fails the test on
 * leftover answers. An unscripted or mismatched request adds a failure and returns the declining
 * answer, so the code under test carries on.
 */
#include "support/scripted_responder.h"

#include <gtest/gtest.h>

#include <QPrinter>
#include <QTemporaryDir>

namespace korvelin::testing {

namespace {

// True when the answer code is one of the box's buttons; an unknown button set offers nothing.
bool offers(MessageButtons buttons, int answer_code) {
    switch (buttons) {
        case MessageButtons::ok: return answer_code == answer_ok;
        case MessageButtons::ok_cancel: return answer_code == answer_ok || answer_code == answer_cancel;
        case MessageButtons::yes_no: return answer_code == answer_yes || answer_code == answer_no;
    }
    return false;
}

// The answer that declines a box: Cancel or No, or OK for a box that has only OK.
int refusal(MessageButtons buttons) {
    switch (buttons) {
        case MessageButtons::ok: return answer_ok;
        case MessageButtons::ok_cancel: return answer_cancel;
        case MessageButtons::yes_no: return answer_no;
    }
    return answer_ok;
}

}  // namespace

ScriptedResponder::ScriptedResponder() : previous_(set_dialog_responder(this)) {}

ScriptedResponder::~ScriptedResponder() {
    set_dialog_responder(previous_);
    EXPECT_EQ(pending(), 0u) << "scripted dialog answers were never asked for";
}

void ScriptedResponder::answer(int answer_code) { answers_.push_back(answer_code); }
void ScriptedResponder::answer_input(std::optional<QString> text) {
    // An empty optional is stored as a cancelled answer, so a cancel and an empty text stay
    // distinct.
    input_answers_.push_back(text ? InputAnswer{false, *text} : InputAnswer{true, {}});
}
void ScriptedResponder::answer_file(const QString& path) { file_answers_.push_back(path); }
void ScriptedResponder::answer_preview(const QString& pdf_path) { preview_answers_.push_back(pdf_path); }

QStringList ScriptedResponder::message_texts() const {
    QStringList texts;
    for (const MessageRequest& m : messages_) texts << m.text;
    return texts;
}

QString ScriptedResponder::last_text() const { return messages_.empty() ? QString() : messages_.back().text; }

// Pending answers are kept, so the destructor's leftover check still sees them.
void ScriptedResponder::clear_records() {
    messages_.clear();
    inputs_.clear();
    files_.clear();
    previews_.clear();
}

int ScriptedResponder::message(const MessageRequest& request) {
    messages_.push_back(request);
    // A box with OK alone can only be answered OK: it takes a scripted answer only when that
    // answer is OK, so a notice shown before a question does not eat the question's answer.
    if (request.buttons == MessageButtons::ok) {
        // With Yes queued, an OK-only notice leaves Yes for the next question. With OK queued, the
        // notice uses it up.
        if (!answers_.empty() && answers_.front() == answer_ok) answers_.pop_front();
        return answer_ok;
    }
    if (answers_.empty()) {
        ADD_FAILURE() << "unscripted question: " << request.text.toStdString();
        return refusal(request.buttons);
    }
    // A wrong answer is still removed, so later scripted answers stay matched to later boxes.
    const int code = answers_.front();
    answers_.pop_front();
    if (!offers(request.buttons, code)) {
        ADD_FAILURE() << "scripted answer " << code << " is not a button of the box: "
                      << request.text.toStdString();
        return refusal(request.buttons);
    }
    return code;
}

std::optional<QString> ScriptedResponder::input(const InputRequest& request) {
    inputs_.push_back(request);
    if (input_answers_.empty()) {
        ADD_FAILURE() << "unscripted input box: " << request.prompt.toStdString();
        return std::nullopt;
    }
    const InputAnswer a = input_answers_.front();
    input_answers_.pop_front();
    if (a.cancelled) return std::nullopt;
    return a.text;
}

QString ScriptedResponder::file(const FileRequest& request) {
    files_.push_back(request);
    if (file_answers_.empty()) {
        ADD_FAILURE() << "unscripted file dialog: " << request.title.toStdString();
        return {};
    }
    QString path = file_answers_.front();
    // An empty path is returned as it is, which the caller takes as a cancelled dialog.
    file_answers_.pop_front();
    return path;
}

}  // namespace korvelin::testing

namespace korvelin::testing {

void ScriptedResponder::print_preview(const PreviewRequest& request) {
    // The title is recorded even when no answer was scripted.
    previews_ << request.title;
    if (preview_answers_.empty()) {
        ADD_FAILURE() << "unscripted print preview: " << request.title.toStdString();
        return;
    }
    const QString path = preview_answers_.front();
    preview_answers_.pop_front();
    // A preview paints its pages when it opens and again for the print: render twice, as it does.
    QTemporaryDir scratch;
    for (const QString& target : {scratch.filePath(QStringLiteral("preview.pdf")), path}) {
        // An empty scripted path skips the second render, so the preview paints once and prints
        // nothing.
        if (target.isEmpty()) continue;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(target);
        // Without a printer in the request, the pages keep QPrinter's default layout.
        if (request.printer) printer.setPageLayout(request.printer->pageLayout());
        request.paint(printer);
    }
}

}  // namespace korvelin::testing
