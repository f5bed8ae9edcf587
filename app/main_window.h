#pragma once
// The hub of the program: the three main buttons lead, after a login, to the formula sale, the
// direct sale and the back office. Every opening loads config.ini's geometry, the start-up option
// and the shop settings; the window keeps the shared geometry up to date while it is moved or
// resized, and closing it (after a confirmation) ends the program.
//
// The work windows are reached through openers set at start-up, so the main window does not
// depend on them:
//
//   set_work_window_opener(WorkArea::direct_sale, [] { return open<SalesWindow>(); });
//   open_main_window();          // every work window's way home

#include <QString>

#include <functional>

#include "common/work_window.h"
#include "platform/database/database_connection.h"
#include "platform/database/record_set.h"

namespace korvelin {

enum class WorkArea { formula_sale, direct_sale, back_office };

// Opens the first window of a work area (not modal) and returns it, or nullptr when none opened.
using WorkWindowOpener = std::function<Window*()>;

// An empty opener leaves the area unreachable: its button then keeps the main window.
void set_work_window_opener(WorkArea area, WorkWindowOpener opener);

// Opens the main window (not modal, no owner); an open one comes forward.
Window* open_main_window();

inline const QString kExitQuestion = QStringLiteral("您确定退出本程序？");
inline const QString kExitQuestionTitle = QStringLiteral("提示：");
inline const QString kRemarkOfSales = QStringLiteral("备注");

class MainWindow : public WorkWindow {
    Q_OBJECT

public:
    MainWindow();

protected:
    void created() override;         // main_window_created
    bool close_requested() override; // main_window_close_requested
    // save_main_window_geometry and main_window_resized are the frame's moved() and resized().

private:
    bool connect_main_database();
    void main_button_clicked(WorkArea area);
    void close_about_if_open();
    void toggle_about_window();

    DatabaseConnection 数据库连接1;
    RecordSet 记录集1;
};

}  // namespace korvelin
