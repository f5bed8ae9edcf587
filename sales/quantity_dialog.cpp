#include "sales/quantity_dialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "common/control_events.h"
#include "common/notice_dialogs.h"
#include "common/number_box.h"
#include "common/program_state.h"
#include "conventions/text_conventions.h"
#include "common/window_database.h"
#include "data/database_files.h"
#include "formula/formula_computation.h"
#include "platform/widgets/dialogs.h"
#include "platform/system/program_folder.h"
#include "platform/widgets/window_manager.h"
#include "sales/entry_checks.h"
#include "sales/sale_line_figures.h"
#include "sales/sales_window.h"

namespace korvelin {

namespace {

const QString kWholePackage = QStringLiteral("真");
const QString kLooseWeight = QStringLiteral("假");

double number_of(const QString& text) { return text_to_number(text.toStdString()); }
QString text_of(double value) { return QString::fromStdString(number_to_text(value)); }

// A figure's text; one beyond single precision has none (its text could read "0", an amount of
// nothing).
QString figure_text(double figure) { return fits_single_precision(figure) ? text_of(figure) : QString(); }

// A box's number as every number is read, except that digits too many for any number read as
// infinity rather than 0, so that the checks find them.
double typed_number(const QString& text) {
    const double number = number_of(text);
    if (number != 0) return number;
    static const QRegularExpression whole_digits(QStringLiteral("^\\s*([+-]?)0*[1-9]"));
    const QRegularExpressionMatch digits = whole_digits.match(text);
    if (!digits.hasMatch()) return 0;
    const double beyond = std::numeric_limits<double>::infinity();
    return digits.captured(1) == QStringLiteral("-") ? -beyond : beyond;
}

}  // namespace

QuantityDialog::QuantityDialog() : Window(QStringLiteral("quantity_dialog")) {
    set_centred(true);
    set_escape_closes(true);
    accept_decimal_numbers(box(QStringLiteral("编辑框_数量")));
    accept_decimal_numbers(box(QStringLiteral("编辑框_销售单价")));
    connect(box(QStringLiteral("编辑框_数量")), &QLineEdit::textChanged, this, [this] { recompute_quantity(); });
    connect(box(QStringLiteral("编辑框_销售单价")), &QLineEdit::textChanged, this,
            [this] { recompute_quantity(); });  // sale_price_changed
    connect(control<QCheckBox>(QStringLiteral("选择框1")), &QCheckBox::clicked, this,
            [this] { whole_package_clicked(); });
    connect(control<QPushButton>(QStringLiteral("按钮_添加")), &QPushButton::clicked, this, [this] { ok_clicked(); });
    connect(control<QPushButton>(QStringLiteral("按钮_返回")), &QPushButton::clicked, this,
            [this] { close_window(); });  // quantity_back_clicked
    // Enter moves on to the next control, as in every dialog of the shop's program.
    for (QLineEdit* edit : findChildren<QLineEdit*>())
        connect(edit, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
}

QLineEdit* QuantityDialog::box(const QString& name) { return control<QLineEdit>(name); }

void QuantityDialog::created() {
    if (!connect_or_end(数据库连接1, program_folder() + state().shell.database_file, kDatabasePassword, {&记录集1},
                        kAttachFailedMessage))
        return;
    const ChosenProduct& chosen = state().chosen;
    put_text(box(QStringLiteral("编辑框_库存")), chosen.chosen_product_stock);
    put_text(box(QStringLiteral("编辑框_包装")), chosen.chosen_product_package);
    put_text(box(QStringLiteral("编辑框_单价")), chosen.chosen_product_price);
    put_text(box(QStringLiteral("编辑框_商品名称")), chosen.chosen_product_name);
    put_text(box(QStringLiteral("编辑框_销售单价")), chosen.chosen_product_price);
    put_text(box(QStringLiteral("编辑框_商品类别")), chosen.chosen_product_category);
    box(QStringLiteral("编辑框_数量"))->setFocus();
    if (记录集1.open(QStringLiteral("select * from 肥料 where 名称 = ? "), RecordSet::kStatement,
                    {chosen.chosen_product_name}))
        state().chosen.chosen_product_whole_package = 记录集1.field(QStringLiteral("zhengbzh"));
    control<QCheckBox>(QStringLiteral("选择框1"))
        ->setChecked(state().chosen.chosen_product_whole_package == kWholePackage);
    recompute_quantity();
}

void QuantityDialog::whole_package_clicked() {
    ChosenProduct& chosen = state().chosen;
    const bool whole = control<QCheckBox>(QStringLiteral("选择框1"))->isChecked();
    chosen.chosen_product_whole_package = whole ? kWholePackage : kLooseWeight;
    if (!记录集1.open(QStringLiteral("update 肥料 set zhengbzh=?where 名称=?"), RecordSet::kStatement,
                     {chosen.chosen_product_whole_package, chosen.chosen_product_name}))
        message_box(QStringLiteral("保存失败：") + 记录集1.last_error());
    recompute_quantity();
}

SaleLineFigures QuantityDialog::line_figures() {
    const ProgramState& s = state();
    // A quantity of 0 or less is no quantity at all.
    const double quantity = std::max(0.0, typed_number(box(QStringLiteral("编辑框_数量"))->text()));
    return sale_line_figures(quantity, number_of(box(QStringLiteral("编辑框_包装"))->text()),
                             typed_number(box(QStringLiteral("编辑框_销售单价"))->text()),
                             number_of(s.chosen.chosen_product_price),
                             s.chosen.chosen_product_whole_package == kWholePackage);
}

void QuantityDialog::recompute_quantity() {
    ProgramState& s = state();
    QLineEdit* quantity_box = box(QStringLiteral("编辑框_数量"));
    QLineEdit* packages_box = box(QStringLiteral("编辑框_包装数"));
    QLineEdit* whole_weight_box = box(QStringLiteral("编辑框_整销重量"));
    QLineEdit* amount_box = box(QStringLiteral("编辑框_金额"));
    const bool whole = s.chosen.chosen_product_whole_package == kWholePackage;
    whole_weight_box->setVisible(whole);
    control<QLabel>(QStringLiteral("标签12"))->setVisible(whole);
    if (number_of(box(QStringLiteral("编辑框_包装"))->text()) <= 0) {
        // Nothing can be counted in packages of no size: nothing computed, no line can be added.
        packages_box->clear();
        whole_weight_box->clear();
        amount_box->clear();
        s.entered.entered_weight.clear();
        return;
    }
    const SaleLineFigures line = line_figures();
    put_text(packages_box, figure_text(line.packages));
    if (whole) {
        put_text(whole_weight_box, figure_text(line.weight));
        s.entered.entered_weight = whole_weight_box->text();
    } else {
        s.entered.entered_weight = quantity_box->text();
    }
    put_text(amount_box, figure_text(line.amount));
    const double stock = number_of(s.chosen.chosen_product_stock);
    // An empty quantity box is no attempt to sell: with the stock below zero even no quantity
    // would be too much, and the box emptied after a refusal would be refused again, for ever.
    if (!quantity_box->text().isEmpty() && line.packages - stock > kTolerance) {
        message_box(kStockShortMessage);
        put_text(quantity_box, QString());
        return;
    }
    put_text(box(QStringLiteral("编辑框_库存")), text_of(stock - line.packages));
}

void QuantityDialog::ok_clicked() {
    const QString quantity = box(QStringLiteral("编辑框_数量"))->text();
    const bool no_quantity = quantity.isEmpty() || typed_number(quantity) <= 0 ||
                             number_of(box(QStringLiteral("编辑框_包装"))->text()) <= 0;
    QLineEdit* price = box(QStringLiteral("编辑框_销售单价"));
    // An emptied price (or a lone point) would sell for nothing without a word; 0 typed on
    // purpose still may. Digits too many for any number are a price, and one beyond the checks.
    const double sale_price = typed_number(price->text());
    const std::optional<double> price_number = std::isinf(sale_price) ? sale_price : complete_number(price->text());
    const QString refusal = !price_number        ? QStringLiteral("销售单价不能为空")
                            : *price_number < 0 ? QStringLiteral("销售单价不能小于0")
                                                : QString();
    if (!no_quantity && !refusal.isEmpty()) {
        message_box(refusal);
        price->setFocus();
        return;
    }
    // The figures themselves, as the formula bill checks its lines: a price the box takes may have
    // 40 digits, and an amount beyond single precision has no text but "0", which would be
    // charged and printed so.
    if (!no_quantity && !sale_line_fits(line_figures(), sale_price)) {
        show_notice(kInvalidResultNotice);
        return;
    }
    if (!no_quantity) {
        if (auto* sales = find_window<SalesWindow>()) sales->quantity_ok_clicked(*this);
    }
    close_window();
}

}  // namespace korvelin
