#include "sales/direct_sale_charge.h"

#include <cmath>

#include "common/program_state.h"
#include "common/text_conventions.h"
#include "data/records.h"
#include "platform/database_connection.h"
#include "platform/record_set.h"

namespace korvelin {

namespace {

double number_of(const QString& text) { return text_to_number(text.toStdString()); }
QString text_of(double value) { return QString::fromStdString(number_to_text(value)); }
QString rounded_amount(const QString& price, const QString& weight) {
    return text_of(round_half_away(number_of(price) * number_of(weight), 0));
}

ChargeResult failed(DatabaseConnection& connection, QString reason, bool stock_short = false) {
    connection.rollback_transaction();
    ChargeResult result;
    result.stock_short = stock_short;
    result.reason = std::move(reason);
    return result;
}

}  // namespace

ChargeResult write_direct_sale(DatabaseConnection& connection, const std::vector<DirectSaleLine>& lines,
                               const QString& sale_stamp, const QString& operator_name, const QString& remark) {
    if (lines.empty()) return ChargeResult{true, false, {}, {}};
    if (!connection.begin_transaction()) return ChargeResult{false, false, connection.last_error(), {}};
    RecordSet rs;
    if (!rs.attach(connection)) return failed(connection, rs.last_error());
    ChargeResult result;
    for (const DirectSaleLine& line : lines) {
        if (!rs.open(QStringLiteral("select kucun from 肥料 where id=?"), RecordSet::kStatement, {line.product_id}))
            return failed(connection, rs.last_error());
        if (rs.count() == 0) return failed(connection, QStringLiteral("商品“%1”已不在商品目录中").arg(line.product));
        double stock = number_of(rs.field(QStringLiteral("kucun"))) - number_of(line.bags);
        if (stock < -kTolerance) return failed(connection, {}, true);
        if (std::fabs(stock) <= kTolerance) stock = 0;
        const QString stock_text = text_of(stock);
        state().shell.last_sql = QStringLiteral("update 肥料 set kucun=?where id=?");
        if (!rs.open(state().shell.last_sql, RecordSet::kStatement, {stock_text, line.product_id}))
            return failed(connection, rs.last_error());
        StockMovementRecord row;
        const QString blank = QStringLiteral(" ");
        row.feiliaomingcheng = line.product;
        row.xsdaishu = blank + line.bags;
        row.baozhuang = blank + line.package;
        row.xszhongliang = blank + line.weight;
        row.ysdanjia = blank + line.list_price;
        row.xsdanjia = blank + line.sale_price;
        row.ysjine = blank + rounded_amount(line.list_price, line.weight);
        row.xsjine = rounded_amount(line.sale_price, line.weight);
        row.yonghu = sale_stamp;
        row.chuku = blank + line.bags;
        row.ruku = QStringLiteral("0");
        row.kucun = stock_text;
        row.guanliyuan = blank + operator_name;
        row.beizhu = remark;
        state().shell.last_sql = kInsertMovementRow;
        if (!rs.open(kInsertMovementRow, RecordSet::kStatement, movement_values(row)))
            return failed(connection, rs.last_error());
        result.stock_left.push_back(stock_text);
    }
    if (!connection.commit_transaction()) return failed(connection, connection.last_error());
    result.ok = true;
    return result;
}

}  // namespace korvelin
