/*
 * Shows a print failure in a message box, with the reason after a fixed prefix.
 */
#include "platform/widgets/print_failure.h"

#include "platform/widgets/dialogs.h"

namespace korvelin {

void report_print_failure(const QString& reason) {
    message_box(QStringLiteral("打印失败：") + reason);
}

}  // namespace korvelin
