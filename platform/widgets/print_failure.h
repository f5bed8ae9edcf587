#pragma once
// A print that did not happen is said so: "打印失败：" and the reason, in a message box.

#include <QString>

namespace korvelin {

void report_print_failure(const QString& reason);

}  // namespace korvelin
