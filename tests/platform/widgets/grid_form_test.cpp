/*
 * Checks that a form naming GridWidget as a custom widget loads into a real GridWidget once
 * register_grid_widget has run. The form text is written into a temporary directory and read with
 * load_form. The grid is then found by its object name, and its column count, fixed rows and
 * columns, row count, read-only state and geometry must match the values set in the form's
 * properties.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <memory>

#include "platform/widgets/form_loader.h"
#include "platform/widgets/grid_widget.h"

namespace korvelin {
namespace {

// A form that places the grid the way the window forms do, with its size set in the form.
const char* const kForm = R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <class>记录窗口</class>
 <widget class="QWidget" name="记录窗口">
  <property name="geometry"><rect><x>0</x><y>0</y><width>1024</width><height>768</height></rect></property>
  <widget class="GridWidget" name="高级表格">
   <property name="geometry"><rect><x>6</x><y>80</y><width>1012</width><height>600</height></rect></property>
   <property name="columnCount"><number>17</number></property>
   <property name="fixedRows"><number>1</number></property>
   <property name="fixedColumns"><number>1</number></property>
   <property name="rowCount"><number>1</number></property>
   <property name="editable"><bool>false</bool></property>
  </widget>
 </widget>
 <customwidgets>
  <customwidget><class>GridWidget</class><extends>QTableView</extends><header>platform/grid_widget.h</header></customwidget>
 </customwidgets>
</ui>
)";

TEST(GridForm, FormsCreateTheGridByClassName) {
    // is_widget_class_registered confirms that the loader knows the class name before the form is
    // read.
    register_grid_widget();
    ASSERT_TRUE(is_widget_class_registered(QStringLiteral("GridWidget")));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("records.ui"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(kForm);
    file.close();

    std::unique_ptr<QWidget> root(load_form(path));
    // When load_form returns null, last_form_error gives the loader's message, which is printed
    // with the failure.
    ASSERT_NE(root, nullptr) << last_form_error().toStdString();
    auto* grid = root->findChild<GridWidget*>(QStringLiteral("高级表格"));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->column_count(), 17);
    EXPECT_EQ(grid->fixed_rows(), 1);
    EXPECT_EQ(grid->fixed_columns(), 1);
    EXPECT_EQ(grid->row_count(), 1);
    EXPECT_FALSE(grid->is_editable());
    // The geometry equals the form's rectangle, so the position and size set in the form are
    // applied as given.
    EXPECT_EQ(grid->geometry(), QRect(6, 80, 1012, 600));
}

}  // namespace
}  // namespace korvelin
