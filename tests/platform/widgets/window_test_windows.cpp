/*
 * Implements the probe windows used by the window tests. Each handler appends the window's tag and
 * the event name to one process-wide journal. created() then runs the optional on_created hook,
 * and close_requested() answers with allow_close, so tests can read back the order in which
 * handlers ran.
 */
#include "window_test_windows.h"

#include "platform/widgets/form_loader.h"

namespace korvelin::testing {

// A function-local static, built on the first call and shared by every probe window and test.
QStringList& journal() {
    static QStringList entries;
    return entries;
}

void register_test_probe_widget() {
    register_widget_class(QStringLiteral("TestProbeWidget"),
                          [](QWidget* parent) { return new TestProbeWidget(parent); });
}

namespace {
// Before the form is loaded: the form names the class.
const QString& registered_form_name() {
    register_test_probe_widget();
    static const QString name = QStringLiteral("test_window");
    return name;
}
}  // namespace

ProbeWindow::ProbeWindow(const QString& tag) : Window(registered_form_name()), tag_(tag) {
    set_resizable(true);
    set_escape_closes(true);
}

void ProbeWindow::created() {
    journal() << tag_ + QStringLiteral(" created");
    if (on_created) on_created(*this);
}

bool ProbeWindow::close_requested() {
    journal() << tag_ + QStringLiteral(" close_requested");
    return allow_close;
}

void ProbeWindow::destroying() { journal() << tag_ + QStringLiteral(" destroying"); }
void ProbeWindow::moved() { journal() << tag_ + QStringLiteral(" moved"); }
void ProbeWindow::resized() { journal() << tag_ + QStringLiteral(" resized"); }

}  // namespace korvelin::testing
