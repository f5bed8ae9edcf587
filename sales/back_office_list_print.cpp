#include <QString>

#include "common/notice_dialogs.h"
#include "sales/back_office_grid_tools.h"

namespace korvelin {

// The grid print preview is not part of the program yet: say so rather than pretend to print.
void print_back_office_list(GridWidget&, const QString&, int, int) {
    show_notice(QStringLiteral("打印失败：本程序还不能打印清单。"), 255);
}

}  // namespace korvelin
