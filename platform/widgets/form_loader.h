#pragma once
// Loads a designed form compiled into the program (":/forms/<name>.ui") and creates its widgets,
// including our own widget classes registered by class name:
//
//   // once, e.g. next to the widget's implementation:
//   register_widget_class("GridWidget", [](QWidget* parent) { return new GridWidget(parent); });
//   // in the form: <customwidgets><customwidget><class>GridWidget</class>
//   //                <extends>QTableView</extends></customwidget></customwidgets>
//
//   QWidget* root = load_form("main_window");   // nullptr (and a warning) when missing or broken
//
// Window (platform/window.h) loads its form this way; other code rarely needs it directly.

#include <QString>

#include <functional>

class QWidget;

namespace korvelin {

using WidgetFactory = std::function<QWidget*(QWidget* parent)>;

// Makes forms create class_name through factory. A later registration of the same name replaces
// the earlier one.
void register_widget_class(const QString& class_name, WidgetFactory factory);
bool is_widget_class_registered(const QString& class_name);

// Resource path of a form: ":/forms/<name>.ui" (a name given with ".ui" is kept as it is).
QString form_path(const QString& name);

// The form's root widget with its controls, owned by parent (may be nullptr). nullptr when the
// form is missing or cannot be read; the reason is logged with qWarning and kept in
// last_form_error(). Its editable combo boxes take a choice from their list only
// (platform/combo_box_choice.h), and its labels show the texts put into them as they stand, never
// as markup (except a label designed with markup).
QWidget* load_form(const QString& name, QWidget* parent = nullptr);
QString last_form_error();

}  // namespace korvelin
