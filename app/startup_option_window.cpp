/*
 * Lets the user switch start-with-system on or off: the checkbox starts from the shell state, and
 * saving writes the choice to the state, the config key and the platform's autostart entry for
 * this executable.
 */
#include "app/startup_option_window.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QPushButton>

#include "common/program_state.h"
#include "common/window_geometry.h"
#include "platform/system/autostart_entry.h"
#include "platform/widgets/dialogs.h"
#include "platform/system/program_folder.h"

namespace korvelin {

// The entry is named after the running executable's file name.
QString autostart_entry_name() { return QFileInfo(QCoreApplication::applicationFilePath()).fileName(); }

QString autostart_program_path() { return program_folder() + u'/' + autostart_entry_name(); }

StartupOptionWindow::StartupOptionWindow() : Window(QStringLiteral("startup_option_window")) {
    set_minimise_box(true);
    set_escape_closes(true);
    set_centred(true);
    connect(control<QPushButton>(QStringLiteral("按钮_登录")), &QPushButton::clicked, this,
            [this] { save_startup_option(); });
    connect(control<QPushButton>(QStringLiteral("按钮_注销")), &QPushButton::clicked, this,
            [this] { close_window(); });
}

void StartupOptionWindow::created() {
    control<QCheckBox>(QStringLiteral("选择框1"))->setChecked(state().shell.auto_start);
}

// The first move records where the window appeared; any later move puts it back there.
void StartupOptionWindow::moved() {
    if (!opened_at_) opened_at_ = pos();
    else if (pos() != *opened_at_) move(*opened_at_);
}

void StartupOptionWindow::save_startup_option() {
    const bool on = control<QCheckBox>(QStringLiteral("选择框1"))->isChecked();
    // The shell state changes even when the writes below fail.
    state().shell.auto_start = on;
    QString error;
    if (!write_config_key(kConfigAutoStartKey, on ? QStringLiteral("1") : QStringLiteral("0")))
        error = QStringLiteral("无法写入") + config_file();
    QString entry_error;
    const bool entry_done = on ? add_autostart_entry(autostart_entry_name(), autostart_program_path(), entry_error)
                               : remove_autostart_entry(autostart_entry_name(), entry_error);
    // Both failures are reported together, joined by a line break; the window closes whether or
    // not saving succeeded.
    if (!entry_done) error += (error.isEmpty() ? QString() : QStringLiteral("\r\n")) + entry_error;
    if (!error.isEmpty()) message_box(QStringLiteral("启动设置保存失败：") + error, QStringLiteral("提示"));
    close_window();
}

}  // namespace korvelin
