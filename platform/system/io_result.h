#pragma once
// The outcome of an operation on a file or device: done, or not done with the reason (in Chinese,
// fit for a message to the operator). Yes/no answers of plain code are bool; this is for I/O.
//
//   IoResult write_something() {
//       if (!file.open(QIODevice::WriteOnly)) return IoResult::failure("无法写入文件 " + path);
//       return IoResult::success();
//   }
//   if (IoResult r = write_something(); !r) message_box(r.reason());

#include <QString>

#include <utility>

namespace korvelin {

class IoResult {
public:
    static IoResult success() { return IoResult(true, {}); }
    static IoResult failure(QString reason) { return IoResult(false, std::move(reason)); }

    bool ok() const { return ok_; }
    explicit operator bool() const { return ok_; }
    // Empty when ok.
    const QString& reason() const { return reason_; }

private:
    IoResult(bool ok, QString reason) : ok_(ok), reason_(std::move(reason)) {}
    bool ok_;
    QString reason_;
};

}  // namespace korvelin
