#pragma once
// The statement forms of the shop's database texts, written for this engine with the same
// meaning, and the conversion of its date texts into the stored date-time form.
//
//   to_sqlite_statement("delete * from 用户登录模块 where 用户名=?")
//       -> "delete from 用户登录模块 where 用户名=?"
//   stored_date_time("2021年12月4日")            -> "2021-12-04 00:00:00"
//   stored_date_time("2021年12月5日23时59分59秒") -> "2021-12-05 23:59:59"
//   rs.filter("datetime>=? and datetime<=?", {stored_date_time(from), stored_date_time(to)});
//
// Date-time columns (`datetime`) hold "YYYY-MM-DD HH:MM:SS" texts in local time, zero-padded, so
// comparing them as text compares them as times. Everything else the shop's statements use
// ("select *from T", back-quoted names, "select DISTINCT", "...'Order By ID ASC", names in any
// letter case) the engine accepts as written.

#include <QString>

namespace korvelin {

// The statement with the forms this engine lacks rewritten: "delete * from" -> "delete from".
QString to_sqlite_statement(const QString& statement);

// A date text "Y年M月D日", optionally followed (with or without blanks) by "H时", "H时M分" or
// "H时M分S秒", as the stored form "YYYY-MM-DD HH:MM:SS". A text already in the stored form (or
// "YYYY-MM-DD") is completed the same way. Empty text for anything else.
QString stored_date_time(const QString& date_text);

// A column or table name to put into a statement where a value cannot be bound (for example
// the column of an in-place catalogue edit): "名称" -> "\"名称\"", inner quotes doubled.
QString quote_identifier(const QString& name);

}  // namespace korvelin
