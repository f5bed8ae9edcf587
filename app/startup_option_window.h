#pragma once
// "启动设置": whether the program starts when the operator logs in to the desktop. The choice is
// kept in config.ini (自动启动, which drives the check box) and as the desktop's autostart entry
// (platform/system/autostart_entry.h), which really starts the program. Opened modally from the back
// office.

#include <QPoint>
#include <QString>

#include <optional>

#include "platform/widgets/window.h"

namespace korvelin {

// The entry's name: the program file's name.
QString autostart_entry_name();
// The program file the entry starts: the program folder and the running program's file name.
QString autostart_program_path();

class StartupOptionWindow : public Window {
    Q_OBJECT
public:
    StartupOptionWindow();

protected:
    void created() override;  // startup_option_window_created
    // The window cannot be moved: it goes back to where it opened.
    void moved() override;

private:
    void save_startup_option();

    std::optional<QPoint> opened_at_;
};

}  // namespace korvelin
