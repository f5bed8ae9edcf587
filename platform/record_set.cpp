/*
 * Holds the rows of a SQLite table or query in memory and lets callers walk them, read and edit
 * fields, and add and delete rows. open runs the statement through SqliteStatement into State,
 * which keeps column names, their table origins and kinds, the loaded rows and a cursor. Edits
 * wait in pending until the cursor moves, the set closes or save_row is called; State::save then
 * writes them as an insert or an update by row id and re-reads the row. Rows are editable only
 * when a hidden row id column can be added and all columns come from one table.
 */
#include "platform/record_set.h"

#include <QRegularExpression>
#include <QSet>
#include <map>

#include "platform/database_connection.h"
#include "platform/field_text.h"
#include "platform/sql_dialect.h"
#include "platform/sqlite_statement.h"

namespace korvelin {

namespace {

// The row id travels as a hidden first column under this name, so edits find their row.
const QString kRowIdColumn = QStringLiteral("korvelin_row_id_");

// One loaded row; cells follow names and leave out the row id column.
struct Row {
    qlonglong rowid = -1;  // -1: a new row not saved yet
    std::vector<QVariant> cells;
};

// "select ..." (not DISTINCT, not a compound) with the row id as first column.
QString with_row_id(const QString& select) {
    // Matches a leading SELECT not followed by DISTINCT; its match end is where the row id column
    // is inserted.
    static const QRegularExpression plain_select(
        QStringLiteral("^\\s*select\\b(?!\\s+distinct\\b)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression compound(
        QStringLiteral("\\b(union|intersect|except|group\\s+by)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    // DISTINCT, compound and grouped queries get no row id, since their rows need not map to one
    // stored row each. For example, "SELECT a FROM t" becomes "SELECT rowid AS korvelin_row_id_,
    // a FROM t".
    if (!plain_select.match(select).hasMatch() || compound.match(select).hasMatch()) return {};
    QString text = select;
    const int start = int(plain_select.match(text).capturedEnd());
    return text.insert(start, QStringLiteral(" rowid AS ") + kRowIdColumn + QStringLiteral(", "));
}

}  // namespace

struct RecordSet::State {
    // Held weakly, so once the connection is gone conn() and db() yield null.
    std::weak_ptr<DatabaseConnection*> connection;
    bool open = false;

    // What was opened, to filter and to re-read rows.
    QString select;  // the statement run, with the row id column when editable
    SqlValues select_values;
    QString table;  // the one table the rows come from; empty = read only
    bool has_row_id = false;

    QStringList names;              // visible columns
    QStringList origins;            // their names in `table`
    std::vector<ColumnKind> kinds;  // by declared type
    std::vector<Row> rows;
    // A load sets it to 0, so a non-empty set starts on its first row; move keeps it within
    // -1..rows.size().
    int pos = 0;  // -1 before the first row, rows.size() past the last

    // An ordered map, so save lists the columns in column order; field shows these values before
    // they are saved.
    std::map<int, QVariant> pending;  // column -> value written, not saved yet
    bool adding = false;
    QString error;

    DatabaseConnection* conn() const {
        auto alive = connection.lock();
        return alive ? *alive : nullptr;
    }
    sqlite3* db() const {
        DatabaseConnection* c = conn();
        return c ? c->handle() : nullptr;
    }
    bool has_row() const { return pos >= 0 && pos < int(rows.size()); }
    int column(const QString& name) const {
        for (int i = 0; i < names.size(); ++i)
            if (names[i].compare(name, Qt::CaseInsensitive) == 0) return i;
        return -1;
    }
    // Keeps the message here and, while the connection lives, as its last error; it always returns
    // false so callers can return it directly.
    bool fail(const QString& message) {
        error = message;
        if (DatabaseConnection* c = conn()) c->set_last_error(message);
        return false;
    }

    // Leaves error and the connection in place, so last_error still explains a failed open.
    void reset() {
        open = false;
        select.clear();
        select_values.clear();
        table.clear();
        has_row_id = false;
        names.clear();
        origins.clear();
        kinds.clear();
        rows.clear();
        pos = 0;
        pending.clear();
        adding = false;
    }

    // Runs a SELECT and keeps its rows; `describe` also takes the columns from it.
    bool load(const QString& text, const SqlValues& values, bool row_id, bool describe) {
        SqliteStatement st(db(), text, values);
        if (!st.ok()) return fail(st.error());
        // With a row id, column 0 is the hidden id and the visible columns start at 1.
        const int first = row_id ? 1 : 0;
        const int columns = st.column_count();
        if (describe) {
            names.clear();
            origins.clear();
            kinds.clear();
            for (int i = first; i < columns; ++i) {
                names << st.column_name(i);
                origins << st.column_origin(i);
                kinds.push_back(column_kind(st.column_decltype(i)));
            }
        }
        std::vector<Row> loaded;
        QSet<QString> texts;  // repeated texts (names, operators) share one copy
        SqliteStatement::StepResult r;
        while ((r = st.step()) == SqliteStatement::kRow) {
            Row row;
            row.rowid = row_id ? st.value(0).toLongLong() : -1;
            row.cells.reserve(columns - first);
            for (int i = first; i < columns; ++i) {
                QVariant v = st.value(i);
                if (v.typeId() == QMetaType::QString) v = *texts.insert(v.toString());
                row.cells.push_back(std::move(v));
            }
            loaded.push_back(std::move(row));
        }
        // loaded replaces rows only after the last step, so a failing read keeps the earlier rows
        // and cursor.
        if (r == SqliteStatement::kError) return fail(st.error());
        rows = std::move(loaded);
        pos = 0;
        return true;
    }

    // The one table all visible columns come from, or empty.
    QString single_table(const QString& text, const SqlValues& values) {
        // The check starts at column 1, past the row id. An expression column has no table, and
        // such a column or a second table makes the rows read only.
        SqliteStatement st(db(), text, values);
        if (!st.ok()) return {};
        QString found;
        for (int i = 1; i < st.column_count(); ++i) {
            const QString t = st.column_table(i);
            if (t.isEmpty() || (!found.isEmpty() && t.compare(found, Qt::CaseInsensitive) != 0))
                return {};
            found = t;
        }
        return found;
    }

    // Reads the stored values back by row id, so values the table itself set, such as defaults on
    // an insert, show in the row.
    bool reread(Row& row) {
        QStringList columns;
        for (const QString& origin : origins) columns << quote_identifier(origin);
        SqliteStatement st(db(),
                           QStringLiteral("select ") + columns.join(QLatin1Char(',')) +
                               QStringLiteral(" from ") + quote_identifier(table) +
                               QStringLiteral(" where rowid=?"),
                           {row.rowid});
        // A row that is no longer found also ends here, with the statement's error text.
        if (st.step() != SqliteStatement::kRow) return fail(st.error());
        for (int i = 0; i < int(row.cells.size()); ++i) row.cells[i] = st.value(i);
        return true;
    }

    bool save() {
        if (pending.empty() && !adding) return true;
        // With no current row the edits have nowhere to go and are dropped.
        if (!has_row()) {
            pending.clear();
            adding = false;
            return true;
        }
        Row& row = rows[pos];
        QStringList columns;
        SqlValues values;
        for (const auto& [index, value] : pending) {
            columns << quote_identifier(origins[index]);
            values << value;
        }
        QString text;
        if (adding) {
            QStringList markers;
            for (int i = 0; i < columns.size(); ++i) markers << QStringLiteral("?");
            // An added row with nothing written is inserted with the table's defaults.
            text = columns.isEmpty()
                       ? QStringLiteral("insert into %1 default values").arg(quote_identifier(table))
                       : QStringLiteral("insert into %1 (%2) values (%3)")
                             .arg(quote_identifier(table), columns.join(QLatin1Char(',')),
                                  markers.join(QLatin1Char(',')));
        } else {
            // For columns a and b the join gives "update t set a=?,b=? where rowid=?", with the
            // row id appended as the last value.
            text = QStringLiteral("update %1 set %2=? where rowid=?")
                       .arg(quote_identifier(table), columns.join(QStringLiteral("=?,")));
            values << row.rowid;
        }
        const bool was_adding = adding;
        // The edits are cleared before the statement runs, so a failed write is not tried again at
        // the next move or close.
        pending.clear();
        adding = false;
        SqliteStatement st(db(), text, values);
        if (!st.run_to_end()) {
            // A new row the table refused is not kept as if it were stored.
            if (was_adding) rows.erase(rows.begin() + pos);
            return fail(st.error());
        }
        // The new row's id comes from the connection, and reread then fetches the row by it.
        if (was_adding) row.rowid = conn()->last_insert_id();
        return reread(row);
    }

    // Saves first, so moving commits edits; then it clamps the target. With 3 rows, move(5) gives
    // 3 (past the end) and move(-4) gives -1 (before the start).
    void move(int to) {
        save();
        const int size = int(rows.size());
        pos = to < 0 ? -1 : (to > size ? size : to);
    }
};

RecordSet::RecordSet() : state_(std::make_unique<State>()) {}

RecordSet::~RecordSet() { close(); }

// Closes any open rows first, saving their edits, then records the connection weakly; a connection
// that is not connected is still kept but reported as a failure.
bool RecordSet::attach(DatabaseConnection& connection) {
    close();
    state_->connection = connection.liveness();
    state_->error.clear();
    if (!connection.is_connected()) return state_->fail(QStringLiteral("database not connected"));
    return true;
}

bool RecordSet::open(const QString& source, int kind, const SqlValues& values) {
    close();
    State& s = *state_;
    s.error.clear();
    if (!s.db()) return s.fail(QStringLiteral("record set has no connection"));
    // A table opens editable, with every column plus its row id.
    if (kind == kTable) {
        s.table = source.trimmed();
        s.select = QStringLiteral("select rowid AS ") + kRowIdColumn +
                   QStringLiteral(", * from ") + quote_identifier(s.table);
        s.select_values.clear();
        s.has_row_id = true;
        if (!s.load(s.select, {}, true, true)) {
            s.reset();
            return false;
        }
        s.open = true;
        return true;
    }
    // A statement: a write runs and leaves the record set closed; a query keeps its rows.
    {
        SqliteStatement st(s.db(), source, values);
        if (!st.ok()) return s.fail(st.error());
        // A statement without result columns is a write: it runs at once, and open returns true
        // with the set still closed.
        if (st.column_count() == 0) {
            if (!st.run_to_end()) return s.fail(st.error());
            return true;
        }
    }
    // Editable only when the row id fits into the query and all its columns come from one table;
    // otherwise the query runs as given and edits are refused.
    const QString editable = with_row_id(source);
    const QString table = editable.isEmpty() ? QString() : s.single_table(editable, values);
    s.has_row_id = !table.isEmpty();
    s.table = table;
    s.select = s.has_row_id ? editable : source;
    s.select_values = values;
    if (!s.load(s.select, values, s.has_row_id, true)) {
        s.reset();
        return false;
    }
    s.open = true;
    return true;
}

// Closing an unopened set does nothing; otherwise edits are saved before everything is cleared.
void RecordSet::close() {
    State& s = *state_;
    if (!s.open) return;
    // A written field that was not saved yet is kept rather than dropped.
    s.save();
    s.reset();
}

bool RecordSet::is_open() const { return state_->open; }

int RecordSet::count() const { return int(state_->rows.size()); }

// An empty set is at both the start and the end.
bool RecordSet::at_start() const { return state_->rows.empty() || state_->pos < 0; }

bool RecordSet::at_end() const {
    return state_->rows.empty() || state_->pos >= int(state_->rows.size());
}

void RecordSet::move_first() { state_->move(0); }
void RecordSet::move_last() { state_->move(int(state_->rows.size()) - 1); }
void RecordSet::move_next() { state_->move(state_->pos + 1); }
void RecordSet::move_previous() { state_->move(state_->pos - 1); }
// Any n past the end maps to rows.size(), past the last row; a negative n becomes -1 through move.
void RecordSet::move_to(int n) {
    state_->move(n >= int(state_->rows.size()) ? int(state_->rows.size()) : n);
}

// Saves edits, then searches forward from the current row, itself included. A number-like value
// matches numeric cells by value, so "12" finds 12 and 12.0; text cells must equal the value's
// text exactly, case included. A miss leaves the cursor past the end.
bool RecordSet::find(const QString& column, const QVariant& value) {
    State& s = *state_;
    s.save();
    const int c = s.column(column);
    if (c < 0 || !s.open) {
        s.pos = int(s.rows.size());
        return false;
    }
    bool numeric = false;
    const double number = value.toString().trimmed().toDouble(&numeric);
    const QString text = value.toString();
    for (int i = std::max(s.pos, 0); i < int(s.rows.size()); ++i) {
        const QVariant& cell = s.rows[i].cells[c];
        const int type = cell.typeId();
        const bool match = (type == QMetaType::LongLong || type == QMetaType::Double)
                               ? numeric && cell.toDouble() == number
                               : type == QMetaType::QString && cell.toString() == text;
        if (match) {
            s.pos = i;
            return true;
        }
    }
    s.pos = int(s.rows.size());
    return false;
}

bool RecordSet::filter(const QString& criteria, const SqlValues& values) {
    State& s = *state_;
    if (!s.open) return s.fail(QStringLiteral("record set is not open"));
    s.save();
    // Empty criteria reload the unfiltered rows; the columns are kept either way, since describe
    // is false.
    if (criteria.trimmed().isEmpty()) return s.load(s.select, s.select_values, s.has_row_id, false);
    SqlValues all = s.select_values;
    all += values;
    // The opened query becomes a subquery, so its own parameters come first and the criteria's
    // values follow them.
    return s.load(QStringLiteral("select * from (") + s.select + QStringLiteral(") where ") +
                      criteria,
                  all, s.has_row_id, false);
}

QString RecordSet::field(const QString& name) const { return field(state_->column(name)); }

// An edit not saved yet is shown as written, unformatted; stored cells go through field_text by
// column kind.
QString RecordSet::field(int number) const {
    const State& s = *state_;
    if (!s.has_row() || number < 0 || number >= s.names.size()) return {};
    auto edited = s.pending.find(number);
    if (edited != s.pending.end()) return edited->second.toString();
    return field_text(s.rows[s.pos].cells[number], s.kinds[number]);
}

QByteArray RecordSet::binary_field(const QString& name) const {
    const State& s = *state_;
    const int c = s.column(name);
    if (!s.has_row() || c < 0) return {};
    const QVariant& cell = s.rows[s.pos].cells[c];
    if (cell.typeId() == QMetaType::QByteArray) return cell.toByteArray();
    // Text cells come back as their UTF-8 bytes; other kinds give an empty array.
    if (cell.typeId() == QMetaType::QString) return cell.toString().toUtf8();
    return {};
}

int RecordSet::field_count() const { return int(state_->names.size()); }

QStringList RecordSet::field_names() const { return state_->names; }

// Only records the value; it reaches the table when the row is saved on a move, a close or
// save_row. Writing the same field twice keeps the last value.
bool RecordSet::write_field(const QString& name, const QVariant& value) {
    State& s = *state_;
    const int c = s.column(name);
    if (!s.has_row()) return s.fail(QStringLiteral("no current row"));
    if (s.table.isEmpty()) return s.fail(QStringLiteral("these rows cannot be edited"));
    if (c < 0) return s.fail(QStringLiteral("no field named ") + name);
    s.pending[c] = value;
    return true;
}

// Saves the current row, then appends an empty row at the end and moves onto it; the row exists in
// the table only after save inserts it.
bool RecordSet::add_row() {
    State& s = *state_;
    if (!s.open || s.table.isEmpty())
        return s.fail(QStringLiteral("rows cannot be added to this record set"));
    s.save();
    Row row;
    row.cells.resize(s.names.size());
    s.rows.push_back(std::move(row));
    s.pos = int(s.rows.size()) - 1;
    s.adding = true;
    return true;
}

bool RecordSet::save_row() { return state_->save(); }

bool RecordSet::delete_row() {
    State& s = *state_;
    if (!s.has_row()) return s.fail(QStringLiteral("no current row"));
    if (s.table.isEmpty()) return s.fail(QStringLiteral("these rows cannot be deleted"));
    // A row not yet inserted only leaves memory; a stored row is first deleted from the table by
    // row id.
    if (s.adding) {
        s.pending.clear();
        s.adding = false;
    } else {
        s.pending.clear();
        SqliteStatement st(s.db(),
                           QStringLiteral("delete from ") + quote_identifier(s.table) +
                               QStringLiteral(" where rowid=?"),
                           {s.rows[s.pos].rowid});
        if (!st.run_to_end()) return s.fail(st.error());
    }
    // pos is not moved, so it now points at the row after the deleted one, or past the end.
    s.rows.erase(s.rows.begin() + s.pos);
    return true;
}

QString RecordSet::last_error() const { return state_->error; }

}  // namespace korvelin
