#include "platform/database/record_set.h"

#include <QRegularExpression>
#include <QSet>
#include <QtGlobal>
#include <map>

#include "platform/database/database_connection.h"
#include "platform/database/database_errors.h"
#include "platform/database/field_text.h"
#include "platform/database/sql_dialect.h"
#include "platform/database/sqlite_statement.h"

namespace korvelin {

namespace {

// The row id travels as a hidden first column under this name, so edits find their row.
const QString kRowIdColumn = QStringLiteral("korvelin_row_id_");

struct Row {
    qlonglong rowid = -1;  // -1: a new row not saved yet
    std::vector<QVariant> cells;
};

// "select ..." (not DISTINCT, not a compound) with the row id as first column.
QString with_row_id(const QString& select) {
    static const QRegularExpression plain_select(
        QStringLiteral("^\\s*select\\b(?!\\s+distinct\\b)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression compound(
        QStringLiteral("\\b(union|intersect|except|group\\s+by)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    if (!plain_select.match(select).hasMatch() || compound.match(select).hasMatch()) return {};
    QString text = select;
    const int start = int(plain_select.match(text).capturedEnd());
    return text.insert(start, QStringLiteral(" rowid AS ") + kRowIdColumn + QStringLiteral(", "));
}

}  // namespace

struct RecordSet::State {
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
    int pos = 0;  // -1 before the first row, rows.size() past the last

    std::map<int, QVariant> pending;  // column -> value written, not saved yet
    bool adding = false;
    // A save of the pending edit failed and the caller was told so; an edit dropped after that
    // is the caller's choice, one dropped before it was never seen by anyone.
    bool save_reported_failed = false;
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
    bool fail(const QString& message) {
        error = message;
        if (DatabaseConnection* c = conn()) c->set_last_error(message);
        return false;
    }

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
        discard_edit();
    }

    bool has_edit() const { return !pending.empty() || adding; }

    // Forgets the pending edit; a row being added goes with it.
    void discard_edit() {
        if (adding && has_row()) rows.erase(rows.begin() + pos);
        pending.clear();
        adding = false;
        save_reported_failed = false;
    }

    // Runs a SELECT and keeps its rows; `describe` also takes the columns from it.
    bool load(const QString& text, const SqlValues& values, bool row_id, bool describe) {
        SqliteStatement st(conn(), text, values);
        if (!st.ok()) return fail(st.error());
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
        if (r == SqliteStatement::kError) return fail(st.error());
        rows = std::move(loaded);
        pos = 0;
        return true;
    }

    // The one table all visible columns come from, or empty. The row id cannot be added to every
    // statement (a join, say): that failure only means the rows are read only.
    QString single_table(const QString& text, const SqlValues& values) {
        SqliteStatement st(conn(), text, values, SqliteStatement::kProbe);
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

    bool reread(Row& row) {
        QStringList columns;
        for (const QString& origin : origins) columns << quote_identifier(origin);
        SqliteStatement st(conn(),
                           QStringLiteral("select ") + columns.join(QLatin1Char(',')) +
                               QStringLiteral(" from ") + quote_identifier(table) +
                               QStringLiteral(" where rowid=?"),
                           {row.rowid});
        if (st.step() != SqliteStatement::kRow) return fail(st.error());
        for (int i = 0; i < int(row.cells.size()); ++i) row.cells[i] = st.value(i);
        return true;
    }

    // Writes the pending edit. On failure the edit stays pending (the values written still read
    // back, and a new row stays the current row), so the caller can mend it and save again or
    // drop it with cancel_edit().
    bool save() {
        if (!has_edit()) return true;
        if (!has_row()) return fail(QStringLiteral("正在修改的记录已不存在"));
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
            text = columns.isEmpty()
                       ? QStringLiteral("insert into %1 default values").arg(quote_identifier(table))
                       : QStringLiteral("insert into %1 (%2) values (%3)")
                             .arg(quote_identifier(table), columns.join(QLatin1Char(',')),
                                  markers.join(QLatin1Char(',')));
        } else {
            text = QStringLiteral("update %1 set %2=? where rowid=?")
                       .arg(quote_identifier(table), columns.join(QStringLiteral("=?,")));
            values << row.rowid;
        }
        SqliteStatement st(conn(), text, values);
        if (!st.run_to_end()) {
            save_reported_failed = true;
            return fail(st.error());
        }
        if (adding) row.rowid = conn()->last_insert_id();
        // The row shows what was written until it is read back in the column's own form.
        for (const auto& [index, value] : pending) row.cells[index] = value;
        pending.clear();
        adding = false;
        save_reported_failed = false;
        error.clear();
        // The edit is stored even when reading it back fails; the row then shows the texts written.
        reread(row);
        return true;
    }

    // Moves only after the pending edit is saved: a move must not leave an edit behind unsaved.
    bool move(int to) {
        if (!save()) return false;
        const int size = int(rows.size());
        pos = to < 0 ? -1 : (to > size ? size : to);
        return true;
    }
};

RecordSet::RecordSet() : state_(std::make_unique<State>()) {}

RecordSet::~RecordSet() {
    State& s = *state_;
    // A destructor cannot tell anyone that a write failed, and it also runs on the way out of an
    // action that failed or was rolled back, where writing would store half of it. So it never
    // writes: an edit still pending here is dropped. Code that wrote a field and never called
    // save_row() or close() has lost that edit unseen, which is a fault of that code.
    if (s.has_edit() && !s.save_reported_failed)
        qCritical("RecordSet destroyed with an edit of %s that was never saved; the edit is lost",
                  qUtf8Printable(s.table));
    s.discard_edit();
}

bool RecordSet::attach(DatabaseConnection& connection) {
    if (!close()) return false;
    state_->connection = connection.liveness();
    state_->error.clear();
    if (!connection.is_connected()) return state_->fail(database_not_connected_text());
    return true;
}

bool RecordSet::open(const QString& source, int kind, const SqlValues& values) {
    if (!close()) return false;
    State& s = *state_;
    s.error.clear();
    if (!s.db()) return s.fail(QStringLiteral("记录集没有连接数据库"));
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
        SqliteStatement st(s.conn(), source, values);
        if (!st.ok()) return s.fail(st.error());
        if (st.column_count() == 0) {
            if (!st.run_to_end()) return s.fail(st.error());
            return true;
        }
    }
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

bool RecordSet::close() {
    State& s = *state_;
    if (!s.open) return true;
    // A written field that was not saved yet is saved rather than dropped; when that fails the
    // record set stays open with the edit.
    if (!s.save()) return false;
    s.reset();
    return true;
}

bool RecordSet::is_open() const { return state_->open; }

int RecordSet::count() const { return int(state_->rows.size()); }

bool RecordSet::at_start() const { return state_->rows.empty() || state_->pos < 0; }

bool RecordSet::at_end() const {
    return state_->rows.empty() || state_->pos >= int(state_->rows.size());
}

bool RecordSet::move_first() { return state_->move(0); }
bool RecordSet::move_last() { return state_->move(int(state_->rows.size()) - 1); }
bool RecordSet::move_next() { return state_->move(state_->pos + 1); }
bool RecordSet::move_previous() { return state_->move(state_->pos - 1); }
bool RecordSet::move_to(int n) {
    return state_->move(n >= int(state_->rows.size()) ? int(state_->rows.size()) : n);
}

bool RecordSet::find(const QString& column, const QVariant& value) {
    State& s = *state_;
    if (!s.save()) return false;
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
    if (!s.open) return s.fail(QStringLiteral("记录集没有打开"));
    if (!s.save()) return false;
    if (criteria.trimmed().isEmpty()) return s.load(s.select, s.select_values, s.has_row_id, false);
    SqlValues all = s.select_values;
    all += values;
    return s.load(QStringLiteral("select * from (") + s.select + QStringLiteral(") where ") +
                      criteria,
                  all, s.has_row_id, false);
}

QString RecordSet::field(const QString& name) const { return field(state_->column(name)); }

QString RecordSet::field(int number) const {
    const State& s = *state_;
    if (!s.has_row() || number < 0 || number >= s.names.size()) return {};
    auto edited = s.pending.find(number);
    if (edited != s.pending.end()) return edited->second.toString();
    return field_text(s.rows[s.pos].cells[number], s.kinds[number]);
}

const QVariant* RecordSet::stored_value(int number) const {
    const State& s = *state_;
    if (!s.has_row() || number < 0 || number >= s.names.size() || s.pending.count(number) > 0) return nullptr;
    return &s.rows[s.pos].cells[number];
}

QByteArray RecordSet::binary_field(const QString& name) const {
    const State& s = *state_;
    const int c = s.column(name);
    if (!s.has_row() || c < 0) return {};
    const QVariant& cell = s.rows[s.pos].cells[c];
    if (cell.typeId() == QMetaType::QByteArray) return cell.toByteArray();
    if (cell.typeId() == QMetaType::QString) return cell.toString().toUtf8();
    return {};
}

int RecordSet::field_count() const { return int(state_->names.size()); }

QStringList RecordSet::field_names() const { return state_->names; }

bool RecordSet::write_field(const QString& name, const QVariant& value) {
    State& s = *state_;
    const int c = s.column(name);
    if (!s.has_row()) return s.fail(QStringLiteral("没有当前记录"));
    if (s.table.isEmpty()) return s.fail(QStringLiteral("这些记录不能修改"));
    if (c < 0) return s.fail(QStringLiteral("没有名为“%1”的字段").arg(name));
    s.pending[c] = value;
    s.save_reported_failed = false;  // this value has not been tried yet
    return true;
}

bool RecordSet::add_row() {
    State& s = *state_;
    if (!s.open || s.table.isEmpty())
        return s.fail(QStringLiteral("这个记录集不能添加记录"));
    if (!s.save()) return false;
    Row row;
    row.cells.resize(s.names.size());
    s.rows.push_back(std::move(row));
    s.pos = int(s.rows.size()) - 1;
    s.adding = true;
    return true;
}

bool RecordSet::save_row() { return state_->save(); }

void RecordSet::cancel_edit() { state_->discard_edit(); }

bool RecordSet::has_pending_edit() const { return state_->has_edit(); }

bool RecordSet::delete_row() {
    State& s = *state_;
    if (!s.has_row()) return s.fail(QStringLiteral("没有当前记录"));
    if (s.table.isEmpty()) return s.fail(QStringLiteral("这些记录不能删除"));
    if (s.adding) {
        // The row was never stored: dropping it is the whole deletion.
        s.discard_edit();
        return true;
    }
    SqliteStatement st(s.conn(),
                       QStringLiteral("delete from ") + quote_identifier(s.table) +
                           QStringLiteral(" where rowid=?"),
                       {s.rows[s.pos].rowid});
    if (!st.run_to_end()) return s.fail(st.error());
    // An edit of the deleted row goes with it.
    s.pending.clear();
    s.save_reported_failed = false;
    s.rows.erase(s.rows.begin() + s.pos);
    return true;
}

QString RecordSet::last_error() const { return state_->error; }

}  // namespace korvelin
