#pragma once
// The statement forms of the shop's database texts, written for this engine with the same
// meaning, and the conversion of its date texts into the stored date-time form.
//
//   to_sqlite_statement("delete * from 用户登录模块 where 用户名=?")
//       -> "delete from 用户登录模块 where 用户名=?"
//   stored_date_time("2021年12月4日")            -> "2021-12-04 00:00:00"
//   stored_date_time("2021年12月5日23时59分59秒") -> "2021-12-05 23:59:59"
//   rs.filter("datetime>=? and datetime<=?", {"2021年12月4日", "2021年12月5日23时59分59秒"});
//       // runs as datetime>='2021-12-04 00:00:00' and datetime<='2021-12-05 23:59:59'
//
// Date-time columns (`datetime`) hold "YYYY-MM-DD HH:MM:SS" texts in local time, zero-padded, so
// comparing them as text compares them as times. The shop compares them with its own date texts,
// so every statement and filter has those converted on the way (convert_date_comparisons(), run
// by the statement layer itself): no caller can forget it. Everything else the shop's statements use
// ("select *from T", back-quoted names, "select DISTINCT", "...'Order By ID ASC", names in any
// letter case) the engine accepts as written.

#include <QList>
#include <QString>
#include <QVariant>

namespace korvelin {

// The statement with the forms this engine lacks rewritten: "delete * from" -> "delete from".
QString to_sqlite_statement(const QString& statement);

// A date text "Y年M月D日", optionally followed (with or without blanks) by "H时", "H时M分" or
// "H时M分S秒", as the stored form "YYYY-MM-DD HH:MM:SS". A text already in the stored form (or
// "YYYY-MM-DD") is completed the same way. Empty text for anything else.
QString stored_date_time(const QString& date_text);

// In the conditions of a statement (after its first WHERE), a comparison of a column named
// `datetime` (also quoted or with its table: xsjl.datetime) by =, <>, !=, <, <=, >, >= or BETWEEN
// with a date text, either quoted in the statement ('2021年12月4日') or bound to a '?' marker, gets
// that text in the stored form (stored_date_time()). Other texts and values, and everything
// before the WHERE (an UPDATE's SET), are left as they are.
void convert_date_comparisons(QString* statement, QList<QVariant>* values);

// A column or table name to put into a statement where a value cannot be bound (for example
// the column of an in-place catalogue edit): "名称" -> "\"名称\"", inner quotes doubled.
QString quote_identifier(const QString& name);

}  // namespace korvelin
