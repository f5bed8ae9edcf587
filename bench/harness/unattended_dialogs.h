#pragma once

#include <QString>

#include <optional>

#include "platform/widgets/dialogs.h"

namespace korvelin::bench {

// Answers every dialog without a person: OK to each message, no input, `file_path` for every file
// asked for, no print preview.
class UnattendedDialogs : public DialogResponder {
public:
    QString file_path;
    int message(const MessageRequest&) override { return answer_ok; }
    std::optional<QString> input(const InputRequest&) override { return std::nullopt; }
    QString file(const FileRequest&) override { return file_path; }
    void print_preview(const PreviewRequest&) override {}
};

}  // namespace korvelin::bench
