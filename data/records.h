#pragma once
// The rows of the shop's tables as the program holds them: every value as text, as read from a
// record set (field-text rules in platform/database/record_set.h). Member names are the column names.
//
//   FertilizerRecord f = read_fertilizer(rs);   // current row of a record set on 肥料
//   StockMovementRecord m = ...; conn.execute(kInsertMovementRow, movement_values(m));

#include <QString>
#include <QStringList>

#include "platform/database/sql_values.h"

namespace korvelin {

class RecordSet;

// 肥料: one product of the catalogue.
struct FertilizerRecord {
    QString id, 名称, 类别, N1, P1, K1, N0, Price, bzh, kucun, zhengbzh;
};

// xsjl: one sold line or one stock-in; `id` and `datetime` are filled by the database.
struct StockMovementRecord {
    QString id, datetime;
    QString feiliaomingcheng, xsdaishu, baozhuang, xszhongliang, ysdanjia, xsdanjia, ysjine,
        xsjine, yonghu, chuku, ruku, kucun, guanliyuan, beizhu;
};

// nhzl: a farmer's plot with its soil test.
struct FarmerPlotRecord {
    QString ID, sfz, xingming, riqi, datetime, dizhi, jianjiedan, suxiaoling, suxiaojia,
        dikuaibiaoming;
};

// 标记: one shop setting.
struct SettingRecord {
    QString 名称, 内容;
};

// 用户登录模块: one operator account; 密码 is the MD5 digest in 32 lower-case hex digits.
struct UserAccountRecord {
    QString 用户名, 密码, 权限;
};

// The INSERT of every xsjl row: the fourteen values of movement_values() in this order.
inline const QString kInsertMovementRow = QStringLiteral(
    "insert into xsjl (feiliaomingcheng,xsdaishu,baozhuang,xszhongliang,ysdanjia,xsdanjia,ysjine,"
    "xsjine,yonghu,chuku,ruku,kucun,guanliyuan,beizhu) values (?,?,?,?,?,?,?,?,?,?,?,?,?,?)");

// The values of kInsertMovementRow from a row, in column order.
SqlValues movement_values(const StockMovementRecord& row);

// The current row of a record set opened on the table (or on "select * from" it).
FertilizerRecord read_fertilizer(const RecordSet& rs);
StockMovementRecord read_movement(const RecordSet& rs);
FarmerPlotRecord read_farmer_plot(const RecordSet& rs);

}  // namespace korvelin
