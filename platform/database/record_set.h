#pragma once
// A record set on a DatabaseConnection: the rows of a statement or a table, a current row,
// moves, find, filter, and edits written back to the table.
//
//   RecordSet rs;
//   if (!rs.attach(conn)) { ... "记录集置连接错误" ... }
//   rs.open("select * from 肥料 where 名称 = ?", RecordSet::kStatement, {name});
//   if (!rs.at_end()) price = rs.field("Price");          // "3.2000"
//   rs.open("肥料", RecordSet::kTable);
//   if (rs.find("名称", name)) { rs.write_field("kucun", "12"); rs.save_row(); }
//   rs.filter("id=?", {id}); rs.delete_row();               // empty criteria clears the filter
//   rs.open("update 肥料 set kucun=? where 名称=?", RecordSet::kStatement, {stock, name});
//                                                            // writes run too; rs stays closed
// Field text: null or empty -> ""; whole number -> "%d"; SINGLE column -> "%.4f" (12.5 reads
// "12.5000"); DOUBLE column or computed number -> "%.8f"; text as stored (date-times read
// "YYYY-MM-DD HH:MM:SS"); binary -> "[BLOB]". No current row or a field out of range reads "".
//
// Rows are read into memory when the record set opens; the cursor is positioned on the first
// row (or at the end for no rows). Rows of a statement over one table can be edited and deleted;
// those of a join or a DISTINCT are read only.
//
// No edit is lost unseen. A pending edit is saved before the record set moves, finds, filters,
// adds a row, closes or opens again; when that save fails, the call returns false, the record set
// stays where it was with the edit still pending, and last_error() says why. The caller then
// mends the values and saves again, or drops the edit with cancel_edit():
//
//   rs.write_field("kucun", stock);
//   if (!rs.save_row()) { show(rs.last_error()); rs.cancel_edit(); }
//
// The destructor never writes: it cannot report a failure, and it also runs when an action is
// abandoned, where writing would store half of it. An edit still pending there is dropped (and
// logged as a fault when no failed save had reported it).

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "platform/database/sql_values.h"

namespace korvelin {

class DatabaseConnection;

class RecordSet {
public:
    enum SourceKind { kStatement = 1, kTable = 2 };

    RecordSet();
    ~RecordSet();
    RecordSet(const RecordSet&) = delete;
    RecordSet& operator=(const RecordSet&) = delete;

    // Runs everything on `connection` from now on; false when it is not connected.
    bool attach(DatabaseConnection& connection);

    // Closes first when open (false, and nothing run, when a pending edit cannot be saved). A
    // statement that returns no columns (INSERT, UPDATE, DELETE) is run and the record set stays
    // closed; true when it ran.
    bool open(const QString& source, int kind = kStatement, const SqlValues& values = {});
    // Saves a pending edit and closes; false (and still open, edit kept) when the save fails.
    bool close();
    bool is_open() const;

    int count() const;
    bool at_start() const;  // before the first row (also true when there are no rows)
    bool at_end() const;    // past the last row (also true when there are no rows)

    // Each move first saves a pending edit; false (and no move) when that save fails.
    bool move_first();
    bool move_last();
    bool move_next();
    bool move_previous();
    // Row n counted from the first row, which is 0; past the last row goes to the end, below 0
    // to the start.
    bool move_to(int n);

    // Searches forward from the current row for a row whose column equals the value (compared
    // as the engine compares the stored value with the text); lands past the end when none.
    // False without searching when a pending edit cannot be saved.
    bool find(const QString& column, const QVariant& value);

    // Shows only the rows that match the criteria ("id=?", "datetime>=? and ruku = 0" ...);
    // empty criteria shows all rows again. The cursor goes to the first row shown. False when
    // the criteria do not run (the rows stay as they were).
    bool filter(const QString& criteria, const SqlValues& values = {});

    // Field text of the current row (see above).
    QString field(const QString& name) const;
    QString field(int number) const;
    QByteArray binary_field(const QString& name) const;
    // The stored value behind field(number) of the current row, for readers of many rows that
    // keep the text of each distinct value once: field() is a function of this value and the
    // column. Null (nullptr) without a current row, out of range, or while the field has a
    // pending edit. Valid until the record set moves on to other rows (open, filter, edits).
    const QVariant* stored_value(int number) const;
    int field_count() const;
    QStringList field_names() const;

    // Edits of the current row (or of the row being added), written by save_row().
    bool write_field(const QString& name, const QVariant& value);
    // Starts a new row; it becomes the current row and is written by save_row().
    bool add_row();
    // Writes the pending edit or the new row; true also when nothing was pending. On failure the
    // edit stays pending (see above).
    bool save_row();
    // Drops the pending edit; a row being added and not saved yet goes with it.
    void cancel_edit();
    bool has_pending_edit() const;
    // Deletes the current row from the table at once; the cursor goes to the next row.
    bool delete_row();

    // The engine's message for the last failure (empty after success).
    QString last_error() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace korvelin
