/*
 * Adapts statement text for SQLite: one statement form is rewritten, date texts become the stored
 * yyyy-MM-dd HH:mm:ss form, and identifiers are quoted.
 */
#include "platform/sql_dialect.h"

#include <QDate>
#include <QRegularExpression>
#include <QTime>

namespace korvelin {

QString to_sqlite_statement(const QString& statement) {
    // Jet accepts "delete * from"; the engine here knows only "delete from".
    static const QRegularExpression delete_star(
        QStringLiteral("^(\\s*delete)\\s*\\*\\s*(from\\b)"),
        QRegularExpression::CaseInsensitiveOption);
    QString text = statement;
    // The rewrite applies only at the very start, with any spacing, so "DELETE*FROM t" becomes
    // "DELETE FROM t"; the captured words keep their case.
    text.replace(delete_star, QStringLiteral("\\1 \\2"));
    return text;
}

namespace {

QString stored_form(int year, int month, int day, int hour, int minute, int second) {
    const QDate date(year, month, day);
    const QTime time(hour, minute, second);
    // A month of 13 or an hour of 25 makes the whole result empty.
    if (!date.isValid() || !time.isValid()) return {};
    return date.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') +
           time.toString(QStringLiteral("HH:mm:ss"));
}

}  // namespace

QString stored_date_time(const QString& date_text) {
    static const QRegularExpression chinese(QStringLiteral(
        "^\\s*(\\d{1,4})年(\\d{1,2})月(\\d{1,2})日\\s*"
        "(?:(\\d{1,2})时\\s*(?:(\\d{1,2})分\\s*(?:(\\d{1,2})秒)?)?)?\\s*$"));
    static const QRegularExpression stored(QStringLiteral(
        "^\\s*(\\d{4})-(\\d{1,2})-(\\d{1,2})(?:[ T](\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?)?\\s*$"));
    for (const QRegularExpression* form : {&chinese, &stored}) {
        const QRegularExpressionMatch m = form->match(date_text);
        if (!m.hasMatch()) continue;
        // Groups that did not match capture empty text, which toInt reads as 0: a date alone is
        // midnight, and an hour without minutes is on the hour.
        return stored_form(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(),
                           m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    }
    return {};
}

QString quote_identifier(const QString& name) {
    QString inner = name;
    // Embedded quotes are doubled, so a"b becomes "a""b".
    inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

}  // namespace korvelin
