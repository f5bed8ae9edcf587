#pragma once
// "启动设置": whether the program starts when the operator logs in to the desktop. The choice is
// kept in config.ini (自动启动, which drives the check box) and as the desktop's autostart entry
// (platform/autostart_entry.h), which really starts the program. Opened modally from the back
// office.

#include <QString>

#include "platform/window.h"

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

private:
    void save_startup_option();
};

}  // namespace korvelin
