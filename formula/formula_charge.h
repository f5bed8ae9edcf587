#pragma once
// Charging a formula bill: every line takes its bags off the product's stock and leaves one
// sales row in xsjl, all in one transaction on the caller's connection, or nothing at all.
//
//   FormulaChargeResult r = charge_formula_bill(数据库连接1, 记录集1, state().bill,
//                                               formula_sale_parties(state().bill));
//   if (r.outcome == FormulaChargeResult::charged) disable the charge button;
//   else message_box(r.message ...);             // nothing was written
//
// The stock is read inside the transaction and decremented there, so a sale another program
// made meanwhile is not undone and two lines of one product both count. The row written is the
// product's first row in id order, the row every look-up by name takes.

#include <QString>

#include "common/program_state.h"
#include "platform/database/sql_values.h"

namespace korvelin {

class DatabaseConnection;
class RecordSet;

// Who and what a sales row names besides the line itself.
struct SaleParties {
    QString customer_name;  // yonghu: the farmer
    QString operator_name;  // the operator logged in
    QString remark;         // beizhu
};

// The program-wide customer, operator and remark.
SaleParties sale_parties();
// The farmer the bill was computed for, the operator and the remark.
SaleParties formula_sale_parties(const BillLines& bill);

inline const QString kChargeFailedMessage = QStringLiteral("收费失败，未保存");

// The fourteen values of a line's sales row, in the column order of the sale-row statement,
// each as the sale-row form stores it: bag count, package, weight, both unit prices, the amount
// due and the bags out and the operator with one leading blank; the amount charged, the
// customer, 0 bags in, the stock left and the remark without.
SqlValues formula_sale_row_values(const BillLines& bill, int line, const QString& stock_left,
                                  const SaleParties& parties);

inline const QString kSaleRowStatement = QStringLiteral(
    "insert into xsjl (feiliaomingcheng,xsdaishu,baozhuang,xszhongliang,ysdanjia,xsdanjia,"
    "ysjine,xsjine,yonghu,chuku,ruku,kucun,guanliyuan,beizhu) values "
    "(?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
inline const QString kStockUpdateStatement =
    QStringLiteral("update 肥料 set kucun=? where id=?");
inline const QString kStockReadStatement =
    QStringLiteral("select id, kucun from 肥料 where 名称=? order by id limit 1");

struct FormulaChargeResult {
    enum Outcome {
        charged,      // committed
        failed,       // rolled back; message: 收费失败，未保存 and the reason
        short_stock   // rolled back; message: the stock warning of the short products
    };
    Outcome outcome = failed;
    QString message;
};

// Every statement runs through `records`, which is attached to `connection`.
FormulaChargeResult charge_formula_bill(DatabaseConnection& connection, RecordSet& records,
                                        const BillLines& bill, const SaleParties& parties);

}  // namespace korvelin
