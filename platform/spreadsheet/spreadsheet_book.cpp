/*
 * Holds each sheet as a sparse map from (row, column) to cell, together with the edits the
 * automation model makes and the conversions every reader shares. Readers fill cells through
 * store(), and set_value and set_formula edit single cells. Row and column insertion and deletion
 * rebuild the cell and format maps together. The free functions turn values into texts, serial
 * days into date-times, and A1 references into rectangles.
 */
#include "platform/spreadsheet/spreadsheet_book.h"

#include "conventions/date_texts.h"

#include <QDateTime>
#include <QRegularExpression>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace korvelin {

QVariant SpreadsheetSheet::value(int row, int column) const {
    const SpreadsheetCell* c = cell(row, column);
    return c ? c->value : QVariant();
}

// When the new position sorts after the last key, the hint at end() inserts without a search; any
// other position, a repeated one included, goes through insert_or_assign and replaces the cell
// there.
void SpreadsheetSheet::store(Position at, SpreadsheetCell cell) {
    if (cells.empty() || cells.rbegin()->first < at)
        cells.emplace_hint(cells.end(), at, std::move(cell));
    else
        cells.insert_or_assign(at, std::move(cell));
}

const SpreadsheetCell* SpreadsheetSheet::cell(int row, int column) const {
    auto it = cells.find({row, column});
    return it == cells.end() ? nullptr : &it->second;
}

void SpreadsheetSheet::set_value(int row, int column, const QVariant& value) {
    // An empty text counts as no value, so the cell is removed rather than stored; its entry in
    // formats is left alone.
    if (!value.isValid() || (value.typeId() == QMetaType::QString && value.toString().isEmpty())) {
        cells.erase({row, column});
        return;
    }
    cells[{row, column}] = SpreadsheetCell{value, {}};
}

void SpreadsheetSheet::set_formula(int row, int column, const QString& formula) {
    if (!formula.startsWith(u'=')) {
        set_value(row, column, formula);
        return;
    }
    // No calculation engine here: the cell keeps the formula and no stored result, which is what
    // a file written by a program that does not calculate holds too.
    cells[{row, column}] = SpreadsheetCell{QVariant(), formula};
}

CellRect SpreadsheetSheet::used_rect() const {
    CellRect r;
    bool any = false;
    for (const auto& [pos, c] : cells) {
        // Only cells with neither a value nor a formula are passed over, and a cell holding an
        // empty text still counts; with no cell counted, r stays the default empty rectangle.
        if (!c.value.isValid() && c.formula.isEmpty()) continue;
        if (!any) {
            r = {pos.first, pos.second, pos.first, pos.second};
            any = true;
            continue;
        }
        r.first_row = std::min(r.first_row, pos.first);
        r.last_row = std::max(r.last_row, pos.first);
        r.first_column = std::min(r.first_column, pos.second);
        r.last_column = std::max(r.last_column, pos.second);
    }
    return r;
}

namespace {

// Moves every key of a position map along one axis: keys inside the deleted band go, later ones
// shift by `shift`.
template <class Map>
void shift_keys(Map& map, bool rows, int from, int deleted_last, int shift) {
    Map moved;
    for (auto& [pos, v] : map) {
        int key = rows ? pos.first : pos.second;
        if (key >= from && key <= deleted_last) continue;
        // Keys below from stay where they are. For example, delete_rows(2, 4) passes shift -3:
        // rows 2 to 4 are dropped and row 5 becomes row 2.
        if (key >= from) key += shift;
        auto new_pos = rows ? std::make_pair(key, pos.second) : std::make_pair(pos.first, key);
        moved.emplace(new_pos, std::move(v));
    }
    map.swap(moved);
}

}  // namespace

void SpreadsheetSheet::delete_rows(int first, int last) {
    const int n = last - first + 1;
    shift_keys(cells, true, first, last, -n);
    shift_keys(formats, true, first, last, -n);
}

void SpreadsheetSheet::delete_columns(int first, int last) {
    const int n = last - first + 1;
    shift_keys(cells, false, first, last, -n);
    shift_keys(formats, false, first, last, -n);
}

void SpreadsheetSheet::insert_rows(int at, int count) {
    // With at - 1 as the band's last key the band is empty, so nothing is dropped and every key
    // from at on moves by count.
    shift_keys(cells, true, at, at - 1, count);
    shift_keys(formats, true, at, at - 1, count);
}

void SpreadsheetSheet::insert_columns(int at, int count) {
    shift_keys(cells, false, at, at - 1, count);
    shift_keys(formats, false, at, at - 1, count);
}

QString number_text(double value) {
    // The zero test also catches -0.0, which would otherwise print as "-0".
    if (!std::isfinite(value)) return QStringLiteral("0");
    if (value == 0) return QStringLiteral("0");
    char buf[40];
    // Fifteen significant digits in general form hide binary noise and trailing zeros: 0.1 + 0.2
    // gives "0.3", and 3.0 gives "3".
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
    QString text = QString::fromLatin1(buf, res.ptr - buf);
    text.replace(u'e', u'E');
    return text;
}

QDateTime serial_to_date_time(double serial, bool date1904) {
    // No day before the first of either system; the bound above keeps llround in range, the
    // year check below holds the last day, 9999-12-31, in both.
    if (!std::isfinite(serial) || serial < 0 || serial >= 2958466) return {};
    // Rounding to whole seconds first lets a time just short of midnight carry into the next day:
    // 0.9999999 becomes 86400 seconds, which is day 1 at midnight.
    const long long seconds = std::llround(serial * 86400.0);
    const long long days = seconds / 86400;
    const int rest = static_cast<int>(seconds % 86400);
    QDate date;
    if (date1904) {
        date = QDate(1904, 1, 1).addDays(days);
    } else if (days == 0) {
        date = QDate(1899, 12, 30);  // a time of day alone, as the automation world has it
    } else if (days < 60) {
        date = QDate(1899, 12, 31).addDays(days);
    } else if (days == 60) {
        return {};  // 1900-02-29, which the 1900 system counts and the calendar has not
    } else {
        // Starting a day earlier makes up for the counted 29 February, so day 61 is 1900-03-01.
        date = QDate(1899, 12, 30).addDays(days);
    }
    if (date.year() > 9999) return {};
    return QDateTime(date, QTime(0, 0).addSecs(rest));
}

QVariant date_cell_value(double serial, bool date1904) {
    const QDateTime date = serial_to_date_time(serial, date1904);
    if (date.isValid()) return date;
    return serial;
}

QString cell_value_text(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        return {};
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return number_text(value.toDouble());
    case QMetaType::QDateTime:
    case QMetaType::QDate:
        return date_time_to_text(value.toDateTime());
    default:
        return value.toString();
    }
}

QString shown_sheet_name(const QString& name) {
    constexpr qsizetype kShown = 31;
    if (name.size() <= kShown) return name;
    // Thirty characters and the ellipsis make the 31 shown. When the 30th character is a high
    // surrogate, the cut moves back one so no surrogate pair is split.
    qsizetype cut = kShown - 1;
    if (name.at(cut - 1).isHighSurrogate()) --cut;
    return name.left(cut) + u'…';
}

int column_index(const QString& letters) {
    if (letters.isEmpty() || letters.size() > 3) return -1;
    int n = 0;
    for (QChar ch : letters) {
        const char16_t u = ch.toUpper().unicode();
        if (u < u'A' || u > u'Z') return -1;
        // Letters count in bijective base 26 with A as 1, and lower case is accepted: "XFD" is
        // 24·676 + 6·26 + 4 = 16384, index 16383, while "XFE" is refused.
        n = n * 26 + (u - u'A' + 1);
    }
    return n <= kSheetColumnLimit ? n - 1 : -1;
}

QString column_name(int column) {
    QString text;
    int n = column + 1;
    while (n > 0) {
        // Column 27 gives n = 28: (28 - 1) % 26 = 1 puts "B" in front, n becomes 1, the next step
        // adds "A", and the result is "AB".
        const int r = (n - 1) % 26;
        text.prepend(QChar(u'A' + r));
        n = (n - 1) / 26;
    }
    return text;
}

namespace {

// One end of a reference: letters, digits, or both (each with an optional '$').
bool parse_end(const QString& part, int& row, int& column) {
    // Both groups may be empty so that whole rows ("3") and whole columns ("C") match; a part with
    // neither, such as "$", is refused below.
    static const QRegularExpression re(QStringLiteral("^\\$?([A-Za-z]{0,3})\\$?([0-9]{0,7})$"));
    const auto m = re.match(part);
    if (!m.hasMatch()) return false;
    const QString letters = m.captured(1), digits = m.captured(2);
    if (letters.isEmpty() && digits.isEmpty()) return false;
    column = letters.isEmpty() ? -1 : column_index(letters);
    if (!letters.isEmpty() && column < 0) return false;
    row = -1;
    if (!digits.isEmpty()) {
        row = digits.toInt() - 1;
        if (row < 0 || row >= kSheetRowLimit) return false;
    }
    return true;
}

}  // namespace

bool parse_cell_reference(const QString& reference, CellRect& rect) {
    const QStringList parts = reference.trimmed().split(u':');
    if (parts.size() > 2) return false;
    int r1, c1, r2, c2;
    if (!parse_end(parts[0], r1, c1)) return false;
    if (parts.size() == 2) {
        if (!parse_end(parts[1], r2, c2)) return false;
    } else {
        r2 = r1;
        c2 = c1;
    }
    // Both ends must be of one kind: cells, whole columns or whole rows.
    const bool cells = r1 >= 0 && c1 >= 0 && r2 >= 0 && c2 >= 0;
    // Whole columns and whole rows need two ends, so a lone "C" or "3" is refused, and so are
    // mixed ends such as "A1:C".
    const bool columns = r1 < 0 && r2 < 0 && c1 >= 0 && c2 >= 0 && parts.size() == 2;
    const bool rows = c1 < 0 && c2 < 0 && r1 >= 0 && r2 >= 0 && parts.size() == 2;
    if (columns) {
        r1 = 0;
        r2 = kSheetRowLimit - 1;
    } else if (rows) {
        c1 = 0;
        c2 = kSheetColumnLimit - 1;
    } else if (!cells) {
        return false;
    }
    rect = {std::min(r1, r2), std::min(c1, c2), std::max(r1, r2), std::max(c1, c2)};
    return true;
}

}  // namespace korvelin
