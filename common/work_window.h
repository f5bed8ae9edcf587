#pragma once
// The frame of the six work windows (main, soil test, fertilizer selection, formula bill, sales,
// back office): one shared stored geometry, controls kept in proportion to the window, and a
// database connection whose failure ends the program.
//
//   class SalesWindow : public WorkWindow {
//   public:
//       SalesWindow() : WorkWindow(QStringLiteral("sales_window")) {
//           set_minimise_box(true);            // resizable and with a maximise box already
//       }
//   protected:
//       void created() override {
//           begin_opening();                   // window_ready := 0, layout recorded, geometry
//           // "数据库连接失败" when connecting fails, the given text when attaching fails
//           // (kAttachFailedMessage "记录集置连接错误" or kSetConnectionFailedMessage
//           // "置数据库连接失败", by window); then the program ends.
//           if (!connect_or_end(数据库连接1, program_folder() + state().shell.database_file,
//                               kDatabasePassword, {&记录集1, &记录集_销售列表}, kAttachFailedMessage))
//               return;
//           ...the window's own set-up...
//           end_opening();                     // window_ready := 1
//       }
//       void resized() override {
//           WorkWindow::resized();             // first: controls re-scaled, geometry saved
//           ...lay the grid out again...
//       }
//       DatabaseConnection 数据库连接1;
//       RecordSet 记录集1, 记录集_销售列表;
//   };
//
// moved() saves the geometry (only once window_ready is 1). A window that does its own database
// set-up before the geometry (as some do) calls connect_or_end before begin_opening.
//
// Every work window keeps the layout it recorded itself: a window opened over another (the
// formula bill over the fertilizer selection) does not take the other's layout away. The
// program-wide `control_layout` still holds the record of the window created last.
//
// Fixed-size windows and dialogs do not derive from this: they stay at their design size, centred,
// (set_centred(true)) and use connect_or_report (window_database.h) to show a failure and go on.

#include <QString>

#include "common/control_layout.h"
#include "common/window_database.h"
#include "platform/widgets/window.h"

namespace korvelin {

class WorkWindow : public Window {
    Q_OBJECT

public:
    // Resizable, with a maximise box, not centred (the stored geometry places it). Buttons with a
    // picture above their caption keep the caption readable when scaled down (caption_button.h).
    explicit WorkWindow(const QString& form_name);

    // The layout this window recorded when it was created (empty before).
    const ControlLayout& recorded_layout() const { return layout_; }

protected:
    // First in created(): window_ready := 0; record the controls' layout (at the design size);
    // then (the main window only, see set_creates_config) config.ini with the defaults when it is
    // missing; then width, height, top and left from config.ini.
    void begin_opening();
    // Last in created(): window_ready := 1, so moves and resizes are saved from now on.
    void end_opening();

    // Only the main window creates config.ini with the five defaults.
    void set_creates_config(bool on) { creates_config_ = on; }

    // Saves the geometry. A window overriding it calls WorkWindow::moved().
    void moved() override;
    // Re-scales the controls from this window's own record, then saves the geometry. A window
    // overriding it calls WorkWindow::resized() first.
    void resized() override;

private:
    ControlLayout layout_;
    bool creates_config_ = false;
};

}  // namespace korvelin
