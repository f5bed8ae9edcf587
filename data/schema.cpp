#include "data/schema.h"

#include "platform/database/sql_dialect.h"

namespace korvelin {

QStringList sales_database_schema() {
    // SINGLE reads back with four decimals and DOUBLE with eight, as the shop's screens show
    // them; AUTOINCREMENT keeps a deleted row's id from being given to a new row, so an id still
    // shown in a grid can never reach another product or record.
    return {
        QStringLiteral(
            "create table 肥料 (id INTEGER PRIMARY KEY AUTOINCREMENT, 名称 TEXT, 类别 TEXT, "
            "N1 SINGLE, P1 SINGLE, K1 SINGLE, N0 SINGLE, Price SINGLE, bzh SINGLE, "
            "kucun SINGLE, zhengbzh TEXT)"),
        QStringLiteral(
            "create table xsjl (id INTEGER PRIMARY KEY AUTOINCREMENT, "
            "datetime TEXT DEFAULT (datetime('now','localtime')), feiliaomingcheng TEXT, "
            "xsdaishu SINGLE, baozhuang SINGLE, xszhongliang DOUBLE, ysdanjia SINGLE, "
            "xsdanjia SINGLE, ysjine DOUBLE, xsjine DOUBLE, yonghu TEXT, chuku SINGLE, "
            "ruku SINGLE, kucun SINGLE, guanliyuan TEXT, beizhu TEXT)"),
        QStringLiteral(
            "create table nhzl (ID INTEGER PRIMARY KEY AUTOINCREMENT, sfz TEXT, xingming TEXT, "
            "riqi TEXT, datetime TEXT, dizhi TEXT, jianjiedan TEXT, suxiaoling TEXT, "
            "suxiaojia TEXT, dikuaibiaoming TEXT)"),
        QStringLiteral("create index nhzl_sfz on nhzl (sfz)"),
        QStringLiteral("create table 标记 (名称 TEXT, 内容 TEXT)"),
        QStringLiteral("create table 用户登录模块 (用户名 TEXT, 密码 CHAR(32), 权限 TEXT)"),
    };
}

QString reference_table_schema(const QString& table, const QStringList& columns) {
    QStringList defs;
    for (int i = 0; i < columns.size(); ++i)
        defs << quote_identifier(columns[i]) +
                    (i == 0 ? QStringLiteral(" TEXT") : QStringLiteral(" DOUBLE"));
    return QStringLiteral("create table ") + quote_identifier(table) + QStringLiteral(" (") +
           defs.join(QStringLiteral(", ")) + QStringLiteral(")");
}

QStringList crop_picture_database_schema() {
    return {QStringLiteral("create table 作物数据 (名称 TEXT, tp BLOB)")};
}

}  // namespace korvelin
