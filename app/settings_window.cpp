/*
 * Runs the settings window on its own database connection, which created() opens and attaches both
 * record sets to before any handler can work: the settings pages load and save name/value rows of
 * the settings table, and the import page fills a preview tree from a spreadsheet and stores the
 * tree's rows. set_busy raises busy_ around each read and import, and the back buttons, the import
 * handlers and close_requested check it.
 */
#include "app/settings_window.h"

#include <QApplication>
#include <QEventLoop>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>

#include "app/soil_record_import.h"
#include "common/excel_automation.h"
#include "common/program_state.h"
#include "conventions/text_conventions.h"
#include "platform/database/database_transaction.h"
#include "platform/widgets/dialogs.h"
#include "platform/system/program_folder.h"
#include "platform/widgets/window_manager.h"
#include "data/database_files.h"

namespace korvelin {

namespace {

const QString kSettingsTable = QStringLiteral("标记");
const QString kNameColumn = QStringLiteral("名称");
const QString kValueColumn = QStringLiteral("内容");
const QString kShopName = QStringLiteral("肥料店名称");
const QString kShopPhone = QStringLiteral("肥料店电话");
const QString kPrinterType = QStringLiteral("打印机类型");
const QString kNitrogen = QStringLiteral("氮调整系数");
const QString kPhosphorus = QStringLiteral("磷调整系数");
const QString kPotassium = QStringLiteral("钾调整系数");
const QString kA4Printer = QStringLiteral("A4打印机");
const QString kThermalPrinter = QStringLiteral("8cm热敏打印机");
const QString kOpenFailed = QStringLiteral("打开标记表失败");
const QString kPreview = QStringLiteral("超级列表框_显示");
const QString kPanel = QStringLiteral("分组框_数据处理");
const QString kWorkingCaption = QStringLiteral("正在处理数据，请稍候... ...");
const QString kSpreadsheetFilter = QStringLiteral("excel文件（*.xlsx;*.xls）|*.xlsx;*.xls");
// One width per preview column; the constructor reads kSoilSheetColumns entries, so this needs at
// least that many (eight).
const int kPreviewWidths[] = {48, 80, 110, 120, 110, 50, 50, 50};

// Setting names are compared with blanks removed, so a stored name with stray spaces still
// matches; the UTF-8 copy is kept in a local so the string_view stays valid during remove_blanks.
QString without_blanks(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    return QString::fromStdString(remove_blanks(std::string_view(utf8.constData(), size_t(utf8.size()))));
}

void tell(const QString& text) { message_box(text); }

// The import page's buttons; the close box is refused by close_requested().
const char16_t* const kImportButtons[] = {u"按钮3", u"按钮4", u"按钮1", u"按钮2"};

}  // namespace

// Wires every button by object name; four back buttons close the window only when no read or
// import is running, and 按钮2 is also one of the import buttons that set_busy disables.
SettingsWindow::SettingsWindow() : Window(QStringLiteral("settings_window")) {
    setAttribute(Qt::WA_StyledBackground, true);
    set_minimise_box(true);
    set_escape_closes(true);
    set_centred(true);
    auto button = [this](const char16_t* name, auto handler) {
        connect(control<QPushButton>(QString::fromUtf16(name)), &QPushButton::clicked, this, handler);
    };
    button(u"按钮5", [this] { show_shop_info(); });
    button(u"按钮_添加1", [this] { save_shop_info(); });
    button(u"按钮_添加2", [this] { save_printer_type(); });
    button(u"按钮6", [this] { show_adjustment_coefficients(); });
    button(u"按钮_添加3", [this] { save_adjustment_coefficients(); });
    for (const char16_t* back : {u"按钮_取消1", u"按钮_取消2", u"按钮_取消3", u"按钮2"})
        button(back, [this] {
            if (!busy_) close_window();
        });
    button(u"按钮3", [this] { read_import_spreadsheet(); });
    button(u"按钮4", [this] { import_farmers(); });
    button(u"按钮1", [this] { clear_import_list(); });

    // The spin buttons only show their arrows: each press steps the box beside them by one.
    const std::pair<const char16_t*, const char16_t*> spins[] = {
        {u"调节器1", u"编辑框_氮调整系数"}, {u"调节器2", u"编辑框_磷调整系数"}, {u"调节器3", u"编辑框_钾调整系数"}};
    for (const auto& [spin_name, box_name] : spins) {
        auto* spin = control<QSpinBox>(QString::fromUtf16(spin_name));
        const QString box = QString::fromUtf16(box_name);
        spin->setValue(0);
        // The spin box is held at 0 so each press moves it to +1 or -1; the handler resets it with
        // signals blocked, so the reset does not re-enter, and steps the coefficient box by the
        // sign.
        connect(spin, &QSpinBox::valueChanged, this, [this, spin, box](int value) {
            if (value == 0) return;
            const QSignalBlocker quiet(spin);
            spin->setValue(0);
            step_coefficient(box, value > 0 ? 1 : -1);
        });
    }
    auto* preview = control<QTreeWidget>(kPreview);
    for (int c = 0; c < kSoilSheetColumns; ++c) preview->header()->resizeSection(c, kPreviewWidths[c]);
}

SettingsWindow* open_settings_window(Window* owner, int page) {
    auto* window = open<SettingsWindow>(owner);
    if (window) window->show_page(page);
    return window;
}

// Page values are passed straight to the tab widget as the index, so the enum must follow the tab
// order.
void SettingsWindow::show_page(int page) { control<QTabWidget>(QStringLiteral("选择夹1"))->setCurrentIndex(page); }

void SettingsWindow::created() {
    // Without a connection the window stays open with empty boxes and unattached record sets;
    // nothing below runs.
    if (!connection_.connect(program_folder() + state().shell.database_file, kDatabasePassword)) {
        message_box(QStringLiteral("连接access数据库失败，请认真检查！"), QString(), MessageButtons::ok,
                    MessageIcon::stop);
        return;
    }
    import_rows_.attach(connection_);
    settings_rows_.attach(connection_);
    clear_import_list();
    if (!settings_rows_.open(kSettingsTable, RecordSet::kTable)) {
        tell(kOpenFailed);
        return;
    }
    auto* a4 = control<QRadioButton>(QStringLiteral("单选框1"));
    auto* thermal = control<QRadioButton>(QStringLiteral("单选框2"));
    // Scans every row; each printer-type row checks one radio button, so with duplicates the last
    // row wins, and any value other than the A4 text selects the thermal printer.
    for (; !settings_rows_.at_end(); settings_rows_.move_next()) {
        if (without_blanks(settings_rows_.field(kNameColumn)) != kPrinterType) continue;
        const bool is_a4 = without_blanks(settings_rows_.field(kValueColumn)) == kA4Printer;
        (is_a4 ? a4 : thermal)->setChecked(true);
    }
    settings_rows_.close();
    // Both loads reopen the settings table themselves, which is why it is closed first.
    show_adjustment_coefficients();
    show_shop_info();
}

bool SettingsWindow::close_requested() { return !busy_; }

// Scans the whole table and fills each requested box from rows whose blank-stripped name matches,
// so a later duplicate overwrites; boxes without a row keep their text, and the message appears
// only when no name matched at all.
void SettingsWindow::load_page(const std::vector<SettingRow>& rows) {
    if (!settings_rows_.open(kSettingsTable, RecordSet::kTable)) {
        tell(kOpenFailed);
        return;
    }
    bool found = false;
    for (; !settings_rows_.at_end(); settings_rows_.move_next()) {
        const QString name = without_blanks(settings_rows_.field(kNameColumn));
        for (const SettingRow& row : rows) {
            if (name != row.name) continue;
            control<QLineEdit>(QString::fromUtf16(row.box))->setText(settings_rows_.field(kValueColumn));
            found = true;
        }
    }
    if (!found) tell(QStringLiteral("没有找到路径"));
    settings_rows_.close();
}

void SettingsWindow::show_shop_info() { load_page({{kShopName, u"编辑框_名称"}, {kShopPhone, u"编辑框_电话"}}); }

void SettingsWindow::show_adjustment_coefficients() {
    load_page({{kNitrogen, u"编辑框_氮调整系数"}, {kPhosphorus, u"编辑框_磷调整系数"}, {kPotassium, u"编辑框_钾调整系数"}});
}

// present[i] records which names the scan met; every matching row is written, so duplicates all
// get the value. begun() is tested before open, so the table is only opened under a transaction.
bool SettingsWindow::save_rows(const QList<std::pair<QString, QString>>& rows, QString& error) {
    DatabaseTransaction save(connection_);
    if (!save.begun() || !settings_rows_.open(kSettingsTable, RecordSet::kTable)) {
        error = kOpenFailed;
        return false;
    }
    QList<bool> present(rows.size(), false);
    for (; !settings_rows_.at_end(); settings_rows_.move_next()) {
        const QString name = without_blanks(settings_rows_.field(kNameColumn));
        for (int i = 0; i < rows.size(); ++i) {
            if (name != rows[i].first) continue;
            present[i] = true;
            // On a failed write the pending edit is dropped and the error taken from the record
            // set before returning.
            if (!settings_rows_.write_field(kValueColumn, rows[i].second) || !settings_rows_.save_row()) {
                error = settings_rows_.last_error();
                settings_rows_.cancel_edit();
                return false;
            }
        }
    }
    // A row that is missing is added, so the value is there at the next start too.
    for (int i = 0; i < rows.size(); ++i) {
        if (present[i]) continue;
        if (!settings_rows_.add_row() || !settings_rows_.write_field(kNameColumn, rows[i].first) ||
            !settings_rows_.write_field(kValueColumn, rows[i].second) || !settings_rows_.save_row()) {
            error = settings_rows_.last_error();
            settings_rows_.cancel_edit();
            return false;
        }
    }
    settings_rows_.close();
    if (!save.commit()) {
        error = connection_.last_error();
        return false;
    }
    return true;
}

void SettingsWindow::save_shop_info() {
    // The program-wide settings take the typed texts before the save is tried, whatever its
    // outcome.
    AppSettings& settings = state().settings;
    settings.shop_name = control<QLineEdit>(QStringLiteral("编辑框_名称"))->text();
    settings.shop_phone = control<QLineEdit>(QStringLiteral("编辑框_电话"))->text();
    QString error;
    if (save_rows({{kShopName, settings.shop_name}, {kShopPhone, settings.shop_phone}}, error))
        tell(QStringLiteral("保存成功！"));
    else
        tell(error == kOpenFailed ? error : QStringLiteral("保存失败：") + error);
}

void SettingsWindow::save_printer_type() {
    AppSettings& settings = state().settings;
    // Radio button 1 means A4; anything else, including neither checked, stores the thermal
    // printer.
    settings.printer_type =
        control<QRadioButton>(QStringLiteral("单选框1"))->isChecked() ? kA4Printer : kThermalPrinter;
    QString error;
    if (save_rows({{kPrinterType, settings.printer_type}}, error))
        tell(QStringLiteral("选择成功！"));
    else
        tell(error == kOpenFailed ? error : QStringLiteral("保存失败：") + error);
}

void SettingsWindow::save_adjustment_coefficients() {
    AppSettings& settings = state().settings;
    settings.nitrogen_coefficient = control<QLineEdit>(QStringLiteral("编辑框_氮调整系数"))->text();
    settings.phosphorus_coefficient = control<QLineEdit>(QStringLiteral("编辑框_磷调整系数"))->text();
    settings.potassium_coefficient = control<QLineEdit>(QStringLiteral("编辑框_钾调整系数"))->text();
    QString error;
    if (save_rows({{kNitrogen, settings.nitrogen_coefficient},
                   {kPhosphorus, settings.phosphorus_coefficient},
                   {kPotassium, settings.potassium_coefficient}},
                  error))
        tell(QStringLiteral("保存成功！"));
    else
        tell(error == kOpenFailed ? error : QStringLiteral("保存失败：") + error);
}

// Parses the box's text, adds the step and writes the result back, then overwrites it with the
// limit when it passes ±99 by more than kTolerance: "98.5" plus 1 is 99.5 and shows "99", "-98.7"
// minus 1 is -99.7 and shows "-99".
void SettingsWindow::step_coefficient(const QString& box_name, int step) {
    auto* box = control<QLineEdit>(box_name);
    const QByteArray text = box->text().toUtf8();
    const double value = text_to_number(std::string_view(text.constData(), size_t(text.size()))) + step;
    box->setText(QString::fromStdString(number_to_text(value)));
    if (value - 99 > kTolerance) box->setText(QStringLiteral("99"));
    if (value + 99 < -kTolerance) box->setText(QStringLiteral("-99"));
}

// Marks the window busy, enables or disables the four import buttons together, and shows the
// processing panel with the caption only while busy; the progress bar restarts at 0 each time work
// begins.
void SettingsWindow::set_busy(bool on, const QString& caption) {
    busy_ = on;
    for (const char16_t* name : kImportButtons) control<QPushButton>(QString::fromUtf16(name))->setEnabled(!on);
    auto* panel = control<QGroupBox>(kPanel);
    panel->setTitle(caption);
    panel->setVisible(on);
    if (on) control<QProgressBar>(QStringLiteral("进度条_数据处理"))->setValue(0);
}

void SettingsWindow::show_progress(int done, int total, const QString& caption) {
    auto* bar = control<QProgressBar>(QStringLiteral("进度条_数据处理"));
    // A maximum of at least 1 keeps the bar a normal bar when the total is 0; Qt shows a zero
    // range as a busy indicator.
    bar->setMaximum(std::max(1, total));
    bar->setValue(done);
    if (!caption.isEmpty()) control<QGroupBox>(kPanel)->setTitle(caption);
    // Repaint the progress, but take no clicks or keys: they would start another read, an import
    // or a log-out inside this one.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Adds all rows at once; the tree takes ownership of the items created here, and existing rows
// stay, so reading a second file appends to the first.
void SettingsWindow::append_preview(const std::vector<QStringList>& rows) {
    auto* preview = control<QTreeWidget>(kPreview);
    QList<QTreeWidgetItem*> items;
    items.reserve(qsizetype(rows.size()));
    for (const QStringList& row : rows) items << new QTreeWidgetItem(row);
    preview->addTopLevelItems(items);
}

void SettingsWindow::read_import_spreadsheet() {
    if (busy_) return;
    const QString path = open_file_dialog(QString(), kSpreadsheetFilter, program_folder());
    if (path.isEmpty()) return;
    control<QLineEdit>(QStringLiteral("编辑框_excel文件"))->setText(path);
    set_busy(true, kWorkingCaption);
    std::vector<QStringList> rows;
    // Uses the program-wide spreadsheet automation when there is one, otherwise a local instance
    // that lives only for this read.
    ExcelAutomation* excel = state().shell.excel.get();
    ExcelAutomation local;
    const SoilSheetRead read = read_soil_sheet(excel ? *excel : local, path, rows,
                                               [this](int done, int total) { show_progress(done, total, {}); });
    // Runs after the read even on failure; rows only grow during a successful read, so nothing is
    // added then.
    append_preview(rows);
    set_busy(false, kWorkingCaption);
    control<QPushButton>(QStringLiteral("按钮1"))->setEnabled(true);
    if (!read.ok) tell(QStringLiteral("无法读取该文件：") + read.error);
}

void SettingsWindow::import_farmers() {
    if (busy_) return;
    auto* preview = control<QTreeWidget>(kPreview);
    // The import takes what the preview shows, not the file, so cleared or appended rows change
    // what is stored.
    const int n = preview->topLevelItemCount();
    if (n == 0) {
        tell(QStringLiteral("没有数据导入！"));
        return;
    }
    std::vector<QStringList> rows;
    rows.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        const QTreeWidgetItem* item = preview->topLevelItem(i);
        QStringList row;
        // Each row is rebuilt from the first kSoilSheetColumns column texts, the layout
        // import_soil_records indexes.
        for (int c = 0; c < kSoilSheetColumns; ++c) row << item->text(c);
        rows.push_back(std::move(row));
    }
    set_busy(true, kWorkingCaption);
    const SoilImport done = import_soil_records(connection_, rows, [this](int count, int total) {
        show_progress(count, total, QStringLiteral("成功导入%1条数据").arg(count));
    });
    set_busy(false, kWorkingCaption);
    if (done.ok)
        tell(QStringLiteral("已经成功导入%1条资料").arg(done.stored));
    else
        tell(QStringLiteral("导入失败，没有导入任何资料：") + done.error);
}

void SettingsWindow::clear_import_list() { control<QTreeWidget>(kPreview)->clear(); }

}  // namespace korvelin
