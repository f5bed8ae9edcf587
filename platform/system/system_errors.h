#pragma once
// The operator's reason for a failed operation on files. The system and Qt word these failures
// in English ("No such file or directory", "Permission denied"); a window shows them in Chinese.
//
//   if (std::rename(from, to) != 0) error = "无法保存：" + system_error_text(errno);
//   if (!file.commit()) error = file_error_text(file);

#include <QString>

class QFileDevice;

namespace korvelin {

// The reason for the system's error number `errnum` (errno).
QString system_error_text(int errnum);

// The reason for the last failure of `file`, by the kind Qt gives it.
QString file_error_text(const QFileDevice& file);

}  // namespace korvelin
