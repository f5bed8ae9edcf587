#include "platform/database/numeric_columns.h"

#include <sqlcipher/sqlite3.h>

#include <QStringList>

#include "platform/database/database_errors.h"
#include "platform/database/field_text.h"
#include "platform/database/sql_dialect.h"
#include "platform/database/sqlite_statement.h"

namespace korvelin {

namespace {

// Half-width and full-width blanks, tab and line ends: a value of only these is empty.
const QString kBlanks = QStringLiteral("char(32,9,10,13,12288)");
// The largest finite single-precision number, exactly.
const QString kLargestSingle = QStringLiteral("340282346638528859811704183484516925440.0");

QString literal(const QString& text) {
    QString inner = text;
    inner.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + inner + QLatin1Char('\'');
}

// The number columns of a table, and of them those of single precision.
bool number_columns(sqlite3* db, const QString& table, QStringList* columns, QStringList* singles,
                    QString* error) {
    SqliteStatement st(db, QStringLiteral("pragma main.table_info(%1)").arg(quote_identifier(table)),
                       {});
    SqliteStatement::StepResult r;
    while ((r = st.step()) == SqliteStatement::kRow) {
        const QString type = st.value(2).toString();
        const bool row_id = st.value(5).toLongLong() > 0 &&
                            type.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0;
        const ColumnKind kind = column_kind(type);
        if (row_id || kind == ColumnKind::kOther) continue;
        *columns << st.value(1).toString();
        if (kind == ColumnKind::kSingle) *singles << st.value(1).toString();
    }
    if (r == SqliteStatement::kError) *error = st.error();
    return r == SqliteStatement::kDone;
}

// The two triggers of one table: after a row is inserted, and after number columns are updated.
// "after" triggers see the values as the column's type converted them; a text left over is not
// a number. An update checks only the columns it changed, so an old value does not block it.
// A number beyond single precision in a SINGLE column reads back as infinity, which every
// reader takes for 0 (a stock of 1e39 bags would total "0"): it is refused like a text.
QString table_checks(const QString& table, const QStringList& columns, const QStringList& singles) {
    QString statements;
    for (const bool insert : {true, false}) {
        QStringList when, refusals, blanks_to_null, quoted;
        for (const QString& column : columns) {
            const QString c = quote_identifier(column);
            quoted << c;
            const QString changed =
                insert ? QString() : QStringLiteral(" and NEW.%1 is not OLD.%1").arg(c);
            when << QStringLiteral("typeof(NEW.%1)='text'").arg(c);
            refusals << QStringLiteral("select raise(abort, %1) where typeof(NEW.%2)='text'%3 "
                                       "and trim(NEW.%2, %4)<>'';")
                            .arg(literal(QStringLiteral("%1 表的 %2 列只能存入数字")
                                             .arg(table, column)),
                                 c, changed, kBlanks);
            if (singles.contains(column)) {
                const QString beyond = QStringLiteral("typeof(NEW.%1)='real' and abs(NEW.%1)>%2")
                                           .arg(c, kLargestSingle);
                when << QStringLiteral("(%1)").arg(beyond);
                refusals << QStringLiteral("select raise(abort, %1) where %2%3;")
                                .arg(literal(QStringLiteral("%1 表的 %2 列的数字超出范围").arg(table, column)),
                                     beyond, changed);
            }
            blanks_to_null << QStringLiteral("%1=case when typeof(%1)='text' and trim(%1, %2)='' "
                                             "then null else %1 end")
                                  .arg(c, kBlanks);
        }
        statements += QStringLiteral(
                          "create temp trigger if not exists %1 after %2 on main.%3 when %4 "
                          "begin %5 update %3 set %6 where rowid=NEW.rowid; end;")
                          .arg(quote_identifier((insert ? QStringLiteral("korvelin_numbers_insert_")
                                                        : QStringLiteral("korvelin_numbers_update_")) +
                                                table),
                               insert ? QStringLiteral("insert")
                                      : QStringLiteral("update of ") + quoted.join(QLatin1Char(',')),
                               quote_identifier(table), when.join(QStringLiteral(" or ")),
                               refusals.join(QLatin1Char(' ')), blanks_to_null.join(QLatin1Char(',')));
    }
    return statements;
}

}  // namespace

bool install_numeric_column_checks(sqlite3* db, const QStringList& tables, QString* error) {
    QString script = QStringLiteral("savepoint korvelin_numbers;");
    for (const QString& table : tables) {
        QStringList columns, singles;
        if (!number_columns(db, table, &columns, &singles, error)) return false;
        if (!columns.isEmpty()) script += table_checks(table, columns, singles);
    }
    script += QStringLiteral("release korvelin_numbers;");
    char* message = nullptr;
    if (sqlite3_exec(db, script.toUtf8().constData(), nullptr, nullptr, &message) == SQLITE_OK)
        return true;
    *error = database_failure_text(db);
    sqlite3_free(message);
    sqlite3_exec(db, "rollback to korvelin_numbers; release korvelin_numbers;", nullptr, nullptr,
                 nullptr);
    return false;
}

}  // namespace korvelin
