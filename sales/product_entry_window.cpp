/*
 * A window with three entry pages: restock an existing product, add a new fertilizer, and add
 * another product. The constructor limits what the boxes accept and wires the combo boxes and
 * buttons. created() opens the window's own connection and fills the category and product lists.
 * Each add button parses its boxes with complete_number, checks them with amounts_fit and
 * name_is_free, and writes through write_all_or_nothing. On success, finish_entry tells the
 * operator, refreshes an open back office catalogue grid and closes the window. chosen_category_
 * and chosen_product_ hold the list index picked and return to -1 when the text is edited away
 * from it, so typed text never counts as a choice.
 */
#include "sales/product_entry_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include <initializer_list>
#include <optional>

#include "common/program_state.h"
#include "conventions/text_conventions.h"
#include "common/window_database.h"
#include "data/database_files.h"
#include "platform/widgets/dialogs.h"
#include "platform/system/program_folder.h"
#include "platform/widgets/window_manager.h"
#include "sales/back_office_window.h"
#include "sales/entry_checks.h"

namespace korvelin {

namespace {

const QString kIncomplete = QStringLiteral("输入信息不全！");
const QString kNameExists = QStringLiteral("该名称已存在");
const QString kPackageNotPositive = QStringLiteral("包装必须大于0！");
const QString kContentOutOfRange = QStringLiteral("含量必须在0到100之间！");
const QString kPriceNegative = QStringLiteral("单价不能小于0！");
const QString kCatalogueUnreadable = QStringLiteral("读取肥料资料失败，没有写入任何内容。");
// These texts are what the zhengbzh column holds; restock_product_chosen compares the stored value
// with kWhole.
const QString kWhole = QStringLiteral("真");
const QString kNotWhole = QStringLiteral("假");

QString number_text(double value) { return QString::fromStdString(number_to_text(value)); }

// A text value bound as NULL when empty, so a number column holds no value rather than a blank.
QVariant number_value(const QString& text) { return text.isEmpty() ? QVariant() : QVariant(text); }

// The box becomes the validator's parent and deletes it with itself. The pattern limits only the
// characters, so text such as "1-2" still gets through and is refused later by complete_number.
void restrict_to(QLineEdit* box, const QString& pattern) {
    box->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), box));
}

// The typed amounts of a new product, checked in the order the operator is told of them: the
// package, then each nutrient content (a fertilizer's only), then the price. False once told.
bool amounts_fit(double package, double price, std::initializer_list<double> contents) {
    // A package of zero, or one within kTolerance of it, is refused.
    if (package <= kTolerance) {
        message_box(kPackageNotPositive);
        return false;
    }
    // Other products pass an empty list, so no content is checked for them.
    for (double content : contents) {
        if (content < 0 || content > 100) {
            message_box(kContentOutOfRange);
            return false;
        }
    }
    if (price < 0) {
        message_box(kPriceNegative);
        return false;
    }
    return true;
}

// A new product's name must be no product's yet. False once the operator is told why not.
bool name_is_free(DatabaseConnection& connection, const QString& name) {
    // An unreadable catalogue is reported as such and not mistaken for a free name.
    const std::optional<bool> taken = name_taken(connection, name);
    if (!taken) {
        message_box(kCatalogueUnreadable);
        return false;
    }
    if (*taken) {
        message_box(kNameExists);
        return false;
    }
    return true;
}

}  // namespace

ProductEntryWindow::ProductEntryWindow() : Window(QStringLiteral("product_entry_window")) {
    set_minimise_box(true);
    set_escape_closes(true);
    set_centred(true);

    // Quantity, package and N/P/K boxes accept digits and minus; the two price boxes also accept a
    // decimal point.
    for (const char16_t* name : {u"编辑框_数量1", u"编辑框_数量", u"编辑框包装", u"编辑框N1", u"编辑框P1",
                                 u"编辑框K1", u"编辑框_数量2", u"编辑框包装2"})
        restrict_to(control<QLineEdit>(QString::fromUtf16(name)), QStringLiteral("[0-9-]*"));
    for (const char16_t* name : {u"编辑框单价", u"编辑框单价2"})
        restrict_to(control<QLineEdit>(QString::fromUtf16(name)), QStringLiteral("[0-9.-]*"));

    auto* category = control<QComboBox>(QStringLiteral("组合框_品种"));
    // activated fires only when an item is picked from the list, which is what sets
    // chosen_category_.
    connect(category, &QComboBox::activated, this, [this](int index) { product_category_chosen(index); });
    connect(category, &QComboBox::editTextChanged, this, [this, category](const QString& text) {
        // Editing the text away from the picked item drops the choice, and the add then reports
        // kIncomplete.
        if (chosen_category_ >= 0 && text != category->itemText(chosen_category_)) chosen_category_ = -1;
    });
    auto* product = control<QComboBox>(QStringLiteral("组合框_品种1"));
    connect(product, &QComboBox::activated, this, [this](int index) { restock_product_chosen(index); });
    connect(product, &QComboBox::editTextChanged, this, [this, product](const QString& text) {
        if (chosen_product_ >= 0 && text != product->itemText(chosen_product_)) chosen_product_ = -1;
    });

    // Connects the named button's clicked signal to a member handler of this window.
    auto button = [this](const char16_t* name, void (ProductEntryWindow::*handler)()) {
        connect(control<QPushButton>(QString::fromUtf16(name)), &QPushButton::clicked, this,
                [this, handler] { (this->*handler)(); });
    };
    button(u"按钮_添加1", &ProductEntryWindow::restock_clicked);
    button(u"按钮_添加", &ProductEntryWindow::add_fertilizer_clicked);
    button(u"按钮_添加2", &ProductEntryWindow::add_other_product_clicked);
    for (const char16_t* name : {u"按钮_取消1", u"按钮_取消", u"按钮_取消2"})
        connect(control<QPushButton>(QString::fromUtf16(name)), &QPushButton::clicked, this,
                [this] { close_window(); });
}

void ProductEntryWindow::created() {
    // If the connection failed, the window is already closing, so the lists are not filled.
    if (!connect_product_entry_database()) return;
    fill_category_choices();
    fill_product_choices();
}

bool ProductEntryWindow::connect_product_entry_database() {
    // On failure connect_or_end is given kAttachFailedMessage, and the window then closes.
    if (connect_or_end(数据库连接1, program_folder() + state().shell.database_file, kDatabasePassword, {&记录集1},
                       kAttachFailedMessage))
        return true;
    close_window();
    return false;
}

void ProductEntryWindow::fill_category_choices() {
    auto* combo = control<QComboBox>(QStringLiteral("组合框_品种"));
    combo->clear();
    QStringList items;
    state().shell.last_sql = QStringLiteral("select DISTINCT 类别 from 肥料 ");
    if (记录集1.open(state().shell.last_sql))
        for (; !记录集1.at_end(); 记录集1.move_next()) items << 记录集1.field(QStringLiteral("类别"));
    combo->addItems(items);
    // The prompt text is set after the items and the choice is reset, so the prompt never counts
    // as a picked category.
    combo->setEditText(QStringLiteral("选择肥料类型"));
    chosen_category_ = -1;
}

void ProductEntryWindow::fill_product_choices() {
    auto* combo = control<QComboBox>(QStringLiteral("组合框_品种1"));
    combo->clear();
    QStringList items;
    state().shell.last_sql = QStringLiteral("select DISTINCT 名称 from 肥料 ");
    if (记录集1.open(state().shell.last_sql))
        for (记录集1.move_last(); !记录集1.at_start(); 记录集1.move_previous())
            items << 记录集1.field(QStringLiteral("名称"));
    combo->addItems(items);
    combo->setEditText(QStringLiteral("选择肥料名称"));
    chosen_product_ = -1;
}

void ProductEntryWindow::product_category_chosen(int index) {
    auto* combo = control<QComboBox>(QStringLiteral("组合框_品种"));
    chosen_category_ = index;
    const QString category = combo->itemText(index);
    // Which of N, P, K a category may contain.
    bool open_n = false, open_p = false, open_k = false;
    // The category decides which nutrient boxes open, and any other category leaves all three
    // closed. For example, "二元肥品种" opens and clears N and P, while K is set to "0" and greyed.
    if (category == QStringLiteral("三元肥品种") || category == QStringLiteral("生物肥"))
        open_n = open_p = open_k = true;
    else if (category == QStringLiteral("二元肥品种"))
        open_n = open_p = true;
    else if (category == QStringLiteral("氮肥品种"))
        open_n = true;
    else if (category == QStringLiteral("磷肥品种"))
        open_p = true;
    else if (category == QStringLiteral("钾肥品种"))
        open_k = true;
    const std::pair<const char16_t*, bool> boxes[] = {{u"编辑框N1", open_n}, {u"编辑框P1", open_p}, {u"编辑框K1", open_k}};
    for (const auto& [name, open] : boxes) {
        auto* box = control<QLineEdit>(QString::fromUtf16(name));
        // Closed boxes hold "0", so complete_number reads 0 for them and amounts_fit accepts it.
        box->setText(open ? QString() : QStringLiteral("0"));
        box->setEnabled(open);
        box->setStyleSheet(open ? QStringLiteral("background-color: #FFFFFF;")
                                : QStringLiteral("background-color: #C0C0C0;"));
    }
}

void ProductEntryWindow::restock_product_chosen(int index) {
    chosen_product_ = index;
    const QString product = control<QComboBox>(QStringLiteral("组合框_品种1"))->itemText(index);
    // The product's row is the first of its name in id order, as the restock finds it. A product
    // gone meanwhile leaves the box as it was: the restock refuses it anyway.
    state().shell.last_sql = QStringLiteral("select zhengbzh from 肥料 where 名称=? order by id");
    // A failed query or a missing row leaves the check box as it was.
    if (!记录集1.open(state().shell.last_sql, RecordSet::kStatement, {product}) || 记录集1.at_end()) return;
    // The check box shows whether the stored product is sold in whole packages.
    control<QCheckBox>(QStringLiteral("选择框1"))->setChecked(记录集1.field(QStringLiteral("zhengbzh")) == kWhole);
    记录集1.close();
}

// Begins a transaction, runs write, then commits. A false from write or from the commit rolls back
// and shows the connection's last error, so either every statement lands or none does.
bool ProductEntryWindow::write_all_or_nothing(const std::function<bool()>& write) {
    if (!数据库连接1.begin_transaction()) {
        message_box(QStringLiteral("添加失败，没有写入任何内容。\n") + 数据库连接1.last_error());
        return false;
    }
    if (write() && 数据库连接1.commit_transaction()) return true;
    // The error is taken before the rollback, so the message reports the step that failed.
    const QString reason = 数据库连接1.last_error();
    数据库连接1.rollback_transaction();
    message_box(QStringLiteral("添加失败，没有写入任何内容。\n") + reason);
    return false;
}

bool ProductEntryWindow::insert_product(const QString& name, const QString& category, const QString& n,
                                        const QString& p, const QString& k, const QString& price,
                                        const QString& package, const QString& stock, bool whole_packages) {
    state().shell.last_sql = QStringLiteral(
        "insert into 肥料 (名称,类别,N1,P1,K1,Price,bzh,kucun,zhengbzh) values (?,?,?,?,?,?,?,?,?)");
    // Success also requires exactly one inserted row.
    return 数据库连接1.execute(state().shell.last_sql,
                               {name, category, n, p, k, price, package, stock, whole_packages ? kWhole : kNotWhole}) &&
           rows_changed(数据库连接1) == 1;
}

bool ProductEntryWindow::insert_stock_in_row(const StockInRow& row) {
    state().shell.last_sql = QStringLiteral(
        "insert into xsjl (feiliaomingcheng,xsdaishu,baozhuang,xszhongliang,ysdanjia,xsdanjia,ysjine,"
        "xsjine,yonghu,chuku,ruku,kucun,guanliyuan,beizhu) values (?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    // A stock-in row: the sale quantities, amounts and chuku are zero, the sale price is NULL,
    // ruku holds the bags delivered and kucun the stock after them.
    const QString zero = QStringLiteral("0");
    return 数据库连接1.execute(state().shell.last_sql,
                               {row.product, zero, number_value(row.package), zero,
                                number_value(row.list_price), QVariant(), zero, zero, QString(), zero,
                                row.bags_in, row.stock_after, row.operator_name, QString()}) &&
           rows_changed(数据库连接1) == 1;
}

void ProductEntryWindow::finish_entry(const QString& success_text) {
    message_box(success_text);
    // The back office grid is refreshed only when that window is open.
    if (auto* back_office = find_window<BackOfficeWindow>()) back_office->fill_catalogue_grid();
    close_window();
}

void ProductEntryWindow::restock_clicked() {
    auto* product_combo = control<QComboBox>(QStringLiteral("组合框_品种1"));
    const std::optional<double> bags = complete_number(control<QLineEdit>(QStringLiteral("编辑框_数量1"))->text());
    // A delivery is some bags: 0 would record a delivery of nothing, fewer would take stock away.
    if (chosen_product_ < 0 || !bags || !(*bags > 0)) {
        message_box(kIncomplete);
        return;
    }
    const QString product = product_combo->itemText(chosen_product_);
    // The product's row: the first of its name in id order, as every lookup by name finds it.
    state().shell.last_sql = QStringLiteral("select id, kucun, bzh from 肥料 where 名称=? order by id");
    // This lookup outside the transaction only finds the id; the stock is read again inside the
    // transaction.
    if (!记录集1.open(state().shell.last_sql, RecordSet::kStatement, {product}) || 记录集1.at_end()) {
        message_box(QStringLiteral("该产品已不在产品目录中，没有写入任何内容。"));
        return;
    }
    const qlonglong id = 记录集1.field(QStringLiteral("id")).toLongLong();
    记录集1.close();
    // The price typed on the new-fertilizer page goes with the stock-in row, when it is a number.
    const QString typed_price = control<QLineEdit>(QStringLiteral("编辑框单价"))->text();
    // When the typed price is not a number, list_price stays empty and number_value binds it as
    // NULL.
    const QString list_price = complete_number(typed_price) ? number_text(*complete_number(typed_price)) : QString();
    const bool whole = control<QCheckBox>(QStringLiteral("选择框1"))->isChecked();
    QString stock_after;
    const bool written = write_all_or_nothing([&] {
        // Read again inside the transaction: the stock the delivery adds to is the one stored now.
        RecordSet row;
        if (!row.attach(数据库连接1) ||
            !row.open(QStringLiteral("select kucun, bzh from 肥料 where id=?"), RecordSet::kStatement, {id}) ||
            row.at_end()) {
            数据库连接1.set_last_error(QStringLiteral("该产品已被删除"));
            return false;
        }
        // The package recorded with the stock-in row is the stored one, not any typed package.
        const QString package = row.field(QStringLiteral("bzh"));
        // For example, a stored stock of "20" and 5 bags give "25".
        stock_after = number_text(text_to_number(row.field(QStringLiteral("kucun")).toStdString()) + *bags);
        row.close();
        // The box says how the product is sold from this delivery on.
        state().shell.last_sql = QStringLiteral("update 肥料 set kucun=?, zhengbzh=? where id=?");
        // The update sets both the stock and the whole-package flag, and must change exactly one
        // row.
        if (!数据库连接1.execute(state().shell.last_sql, {stock_after, whole ? kWhole : kNotWhole, id}) ||
            rows_changed(数据库连接1) != 1)
            return false;
        // The StockInRow fields are product, package, list price, bags in, stock after, and
        // operator, in that order.
        return insert_stock_in_row({product, package, list_price, number_text(*bags), stock_after,
                                    state().session.current_operator});
    });
    if (written) finish_entry(QStringLiteral("肥料添加成功！"));
}

void ProductEntryWindow::add_fertilizer_clicked() {
    auto text = [this](const char16_t* name) { return control<QLineEdit>(QString::fromUtf16(name))->text(); };
    const QString name = trimmed_name(text(u"编辑框_名称"));
    const auto n = complete_number(text(u"编辑框N1"));
    const auto p = complete_number(text(u"编辑框P1"));
    const auto k = complete_number(text(u"编辑框K1"));
    const auto package = complete_number(text(u"编辑框包装"));
    const auto price = complete_number(text(u"编辑框单价"));
    const auto bags = complete_number(text(u"编辑框_数量"));
    // The first stock may be none, never fewer than none.
    if (name.isEmpty() || !n || !p || !k || !package || !price || !bags || *bags < 0 || chosen_category_ < 0) {
        message_box(kIncomplete);
        return;
    }
    // Amounts are checked before the name, so the catalogue is read only for entries whose amounts
    // fit.
    if (!amounts_fit(*package, *price, {*n, *p, *k}) || !name_is_free(数据库连接1, name)) return;
    const QString category = control<QComboBox>(QStringLiteral("组合框_品种"))->itemText(chosen_category_);
    const bool whole = control<QCheckBox>(QStringLiteral("选择框0"))->isChecked();
    const QString stock = number_text(*bags);
    const QString package_text = number_text(*package);
    const QString price_text = number_text(*price);
    const bool written = write_all_or_nothing([&] {
        // Parsed values are stored through number_text, not as typed.
        return insert_product(name, category, number_text(*n), number_text(*p), number_text(*k), price_text,
                              package_text, stock, whole) &&
               insert_stock_in_row({name, package_text, price_text, stock, stock, state().session.current_operator});
    });
    if (written) finish_entry(QStringLiteral("肥料添加成功！"));
}

void ProductEntryWindow::add_other_product_clicked() {
    auto text = [this](const char16_t* name) { return control<QLineEdit>(QString::fromUtf16(name))->text(); };
    const QString name = trimmed_name(text(u"编辑框_名称2"));
    const auto package = complete_number(text(u"编辑框包装2"));
    const auto price = complete_number(text(u"编辑框单价2"));
    const auto bags = complete_number(text(u"编辑框_数量2"));
    // No category is required here; it is typed freely and may be empty.
    if (name.isEmpty() || !package || !price || !bags || *bags < 0) {
        message_box(kIncomplete);
        return;
    }
    if (!amounts_fit(*package, *price, {}) || !name_is_free(数据库连接1, name)) return;
    const QString category = trimmed_name(text(u"编辑框_类型2"));
    const bool whole = control<QCheckBox>(QStringLiteral("选择框2"))->isChecked();
    const QString zero = QStringLiteral("0");
    // Other products get N, P and K of "0" and, unlike a fertilizer, no stock-in row.
    const bool written = write_all_or_nothing([&] {
        return insert_product(name, category, zero, zero, zero, number_text(*price), number_text(*package),
                              number_text(*bags), whole);
    });
    if (written) finish_entry(QStringLiteral("产品添加成功！"));
}

}  // namespace korvelin
