#pragma once
// Answers the program's message boxes, input boxes and file dialogs in tests, and records them.
//
//   ScriptedResponder dialogs;                  // installed until it goes out of scope (then the
//                                               // responder before it answers again)
//   dialogs.answer(answer_cancel);              // the next message box gets Cancel
//   dialogs.answer_input("新密码");              // the next input box gets this text
//   dialogs.answer_input(std::nullopt);         // ... or is cancelled
//   dialogs.answer_file("/tmp/x.xlsx");         // the next file dialog chooses this ("" cancels)
//   dialogs.answer_preview("/tmp/x.pdf");       // the next print preview renders its pages, then
//                                               // prints them into this PDF ("" closes unprinted)
//   click(...);
//   ASSERT_EQ(dialogs.messages().size(), 1u);
//   EXPECT_EQ(dialogs.messages()[0].text, "您确定退出本程序？");
//   EXPECT_EQ(dialogs.last_text(), "...");
//
// A box with OK alone needs no script: it is answered OK and recorded. A question (two buttons),
// an input box, a file dialog or a print preview that was not scripted fails the test and is answered Cancel / No
// / cancelled, so the test goes on instead of hanging. A scripted answer the box does not offer
// (Yes to an OK/Cancel box) fails the test too. Answers left over at the end fail the test.

#include <QString>
#include <QStringList>

#include <deque>
#include <optional>
#include <vector>

#include "platform/widgets/dialogs.h"

namespace korvelin::testing {

class ScriptedResponder : public DialogResponder {
public:
    ScriptedResponder();
    ~ScriptedResponder() override;
    ScriptedResponder(const ScriptedResponder&) = delete;
    ScriptedResponder& operator=(const ScriptedResponder&) = delete;

    void answer(int answer_code);
    void answer_input(std::optional<QString> text);
    void answer_file(const QString& path);
    void answer_preview(const QString& pdf_path);

    const std::vector<MessageRequest>& messages() const { return messages_; }
    const std::vector<InputRequest>& inputs() const { return inputs_; }
    const std::vector<FileRequest>& files() const { return files_; }
    // Titles of the print previews opened so far.
    const QStringList& previews() const { return previews_; }
    // Texts of every message box so far, in order.
    QStringList message_texts() const;
    // Text of the last message box, or "" when none was shown.
    QString last_text() const;
    // Forgets what was recorded (not the pending answers).
    void clear_records();
    // Answers not used yet.
    std::size_t pending() const {
        return answers_.size() + input_answers_.size() + file_answers_.size() + preview_answers_.size();
    }

    int message(const MessageRequest& request) override;
    std::optional<QString> input(const InputRequest& request) override;
    QString file(const FileRequest& request) override;
    void print_preview(const PreviewRequest& request) override;

private:
    DialogResponder* previous_ = nullptr;
    std::deque<int> answers_;
    struct InputAnswer {
        bool cancelled = false;
        QString text;
    };
    std::deque<InputAnswer> input_answers_;
    std::deque<QString> file_answers_;
    std::deque<QString> preview_answers_;
    QStringList previews_;
    std::vector<MessageRequest> messages_;
    std::vector<InputRequest> inputs_;
    std::vector<FileRequest> files_;
};

}  // namespace korvelin::testing
