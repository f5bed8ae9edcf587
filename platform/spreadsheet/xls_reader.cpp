#include "platform/spreadsheet/xls_reader.h"

#include <QDateTime>
#include <QStringList>

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include "platform/spreadsheet/biff_records.h"
#include "platform/spreadsheet/code_page_text.h"
#include "platform/spreadsheet/compound_file.h"
#include "platform/spreadsheet/little_endian.h"
#include "platform/spreadsheet/number_formats.h"
#include "platform/spreadsheet/read_budget.h"
#include "platform/spreadsheet/spreadsheet_book.h"
#include "platform/spreadsheet/spreadsheet_limits.h"

namespace korvelin {

namespace {

QString error_text(quint8 code) {
    switch (code) {
    case 0x00: return QStringLiteral("#NULL!");
    case 0x07: return QStringLiteral("#DIV/0!");
    case 0x0F: return QStringLiteral("#VALUE!");
    case 0x17: return QStringLiteral("#REF!");
    case 0x1D: return QStringLiteral("#NAME?");
    case 0x24: return QStringLiteral("#NUM!");
    case 0x2A: return QStringLiteral("#N/A");
    default: return {};
    }
}

// A compact number: a 30-bit integer, or the high 30 bits of a double, either possibly
// multiplied by 100.
double rk_number(quint32 rk) {
    double v;
    if (rk & 2) {
        v = double(qint32(rk) >> 2);
    } else {
        const quint64 bits = quint64(rk & 0xfffffffcu) << 32;
        std::memcpy(&v, &bits, sizeof v);
    }
    return (rk & 1) ? v / 100 : v;
}

constexpr size_t kMaxSheets = 65535;

struct SheetEntry {
    QString name;
    QByteArray name_bytes;  // older workbooks: in the workbook's code page, decoded at the end
    qint64 offset = 0;
    bool worksheet = false;
    qint64 end = 0;  // where the next sheet's records begin
};

struct Workbook {
    explicit Workbook(ReadBudget& b) : budget(b) {}

    ReadBudget& budget;
    bool biff8 = true;
    int code_page = 1252;
    CodePageText texts;  // older workbooks: their 8-bit texts, by `code_page`
    bool date1904 = false;
    std::vector<bool> xf_is_date;
    QStringList shared_strings;  // grows by reallocation: no second copy alongside while it grows
    std::vector<SheetEntry> sheets;
    int selected_tab = 0;
    qint64 globals_end = 0;
};

bool read_shared_strings(std::vector<QByteArrayView> pieces, Workbook& book) {
    BiffBodyReader body(std::move(pieces));
    quint32 references = 0, declared = 0;
    if (!body.u32(references) || !body.u32(declared)) return false;
    // The declared number of strings is read and what follows them is left alone, as other
    // readers do: a stray byte after the last string is no reason to refuse the file. A table
    // that ends before its count is read as far as it goes. Nothing is reserved for the count,
    // which is only a claim; each string is paid for as it is read.
    for (quint32 i = 0; i < declared && !body.at_end(); ++i) {
        QString text;
        if (!body.rich_unicode_string(text) || !book.budget.charge(ReadAccount::texts) ||
            !book.budget.charge(ReadAccount::text_units, text.size()))
            return false;
        book.shared_strings.push_back(std::move(text));
    }
    return true;
}

bool read_globals(QByteArrayView stream, Workbook& book, QString& error) {
    error = damaged_workbook_text();
    BiffRecordReader records(stream, 0, stream.size(), book.budget);
    BiffRecord r;
    if (!records.next(r) || r.type != biff::kBof || r.body.size() < 4 || le16(r.body.data() + 2) != 0x0005)
        return false;
    const quint16 version = le16(r.body.data());
    if (version != 0x0600 && version != 0x0500) return false;
    book.biff8 = version == 0x0600;

    std::map<int, bool> custom_formats;
    std::map<int, QByteArray> older_formats;  // decoded once the code page is certain
    std::vector<int> xf_formats;
    bool window_seen = false;
    while (records.next(r)) {
        const char* d = r.body.data();
        const qsizetype n = r.body.size();
        switch (r.type) {
        case biff::kFilePass:
            error = QStringLiteral("文件设有密码，无法读取");
            return false;
        case biff::kCodePage:
            if (n < 2) return false;
            book.code_page = le16(d);
            break;
        case biff::kDateMode:
            if (n < 2) return false;
            book.date1904 = le16(d) == 1;
            break;
        case biff::kFormat: {
            BiffBodyReader body(r.body);
            quint16 id = 0;
            QString code;
            if (book.biff8) {
                if (!body.u16(id) || !body.unicode_string(code)) return false;
            } else {
                quint8 length = 0;
                QByteArray bytes;
                if (!body.u16(id) || !body.u8(length) || !body.bytes(length, bytes) ||
                    !book.budget.charge(ReadAccount::entries) || !book.budget.charge(ReadAccount::names, length))
                    return false;
                older_formats[id] = std::move(bytes);
                break;
            }
            if (!book.budget.charge(ReadAccount::entries)) return false;
            custom_formats[id] = format_code_is_date(code);
            break;
        }
        case biff::kXf:
            if (n < 4 || !book.budget.charge(ReadAccount::entries)) return false;
            xf_formats.push_back(le16(d + 2));
            break;
        case biff::kBoundSheet: {
            BiffBodyReader body(r.body);
            quint32 offset = 0;
            quint8 visibility = 0, type = 0;
            SheetEntry sheet;
            if (!body.u32(offset) || !body.u8(visibility) || !body.u8(type)) return false;
            if (book.biff8) {
                if (!body.short_unicode_string(sheet.name)) return false;
            } else {
                quint8 length = 0;
                if (!body.u8(length) || !body.bytes(length, sheet.name_bytes)) return false;
            }
            if (!book.budget.charge(ReadAccount::sheets) ||
                !book.budget.charge(ReadAccount::names, sheet.name.size() + sheet.name_bytes.size()))
                return false;
            sheet.offset = offset;
            sheet.worksheet = type == 0;
            // The selected tab is a 16-bit number: a longer list of sheets is no workbook.
            if (book.sheets.size() >= kMaxSheets) return false;
            book.sheets.push_back(std::move(sheet));
            break;
        }
        case biff::kWindow1:
            if (window_seen) break;
            if (n < 12) return false;
            book.selected_tab = le16(d + 10);
            window_seen = true;
            break;
        case biff::kSst: {
            std::vector<QByteArrayView> pieces{r.body};
            records.take_continues(pieces);
            if (!read_shared_strings(std::move(pieces), book)) return false;
            break;
        }
        case biff::kEof: {
            book.globals_end = r.offset + 4 + n;
            if (!book.biff8) {
                book.texts = CodePageText(book.code_page, book.budget);
                for (const auto& [id, bytes] : older_formats) {
                    QString code;
                    if (!book.texts.decode(bytes, code)) {
                        error = unknown_code_page_text(book.code_page);
                        return false;
                    }
                    custom_formats[id] = format_code_is_date(code);
                }
                for (SheetEntry& sheet : book.sheets) {
                    if (!book.texts.decode(sheet.name_bytes, sheet.name)) {
                        error = unknown_code_page_text(book.code_page);
                        return false;
                    }
                }
            }
            book.xf_is_date.reserve(xf_formats.size());
            for (int id : xf_formats) {
                const auto custom = custom_formats.find(id);
                book.xf_is_date.push_back(custom != custom_formats.end() ? custom->second
                                                                          : builtin_format_is_date(id));
            }
            error.clear();
            return true;
        }
        default:
            break;
        }
    }
    return false;  // no end to the globals: the stream is cut or damaged
}

// Each worksheet's records run from its offset to the next sheet's; worksheets that share
// records, or that begin inside the globals or past the stream, mark a damaged file (and would
// let a small file make the reader go over the same bytes again and again). Other sheets are
// never read: their offsets only end the worksheet before them when they make sense.
bool place_sheets(Workbook& book, qint64 stream_size) {
    auto in_stream = [&](qint64 offset) { return offset >= book.globals_end && offset < stream_size; };
    std::vector<qint64> worksheets, bounds;
    for (const SheetEntry& s : book.sheets) {
        if (!s.worksheet) continue;
        if (!in_stream(s.offset)) return false;
        worksheets.push_back(s.offset);
    }
    std::sort(worksheets.begin(), worksheets.end());
    if (std::adjacent_find(worksheets.begin(), worksheets.end()) != worksheets.end()) return false;
    bounds = worksheets;
    for (const SheetEntry& s : book.sheets)
        if (!s.worksheet && in_stream(s.offset)) bounds.push_back(s.offset);
    std::sort(bounds.begin(), bounds.end());
    for (SheetEntry& s : book.sheets) {
        const auto next = std::upper_bound(bounds.begin(), bounds.end(), s.offset);
        s.end = next == bounds.end() ? stream_size : *next;
    }
    return true;
}

// Where the cells of one sheet go, each paid for as it is stored.
class CellSink {
public:
    CellSink(ReadBudget& budget, SpreadsheetSheet& sheet) : budget_(budget), sheet_(sheet) {}

    // A text from the shared strings (`shared`) is paid for already and stored once however
    // many cells show it; any other text is paid for here.
    bool put(int row, int column, QVariant value, QString& error, bool shared = false) {
        if (!value.isValid() || (value.typeId() == QMetaType::QString && value.toString().isEmpty()))
            return true;
        if (!budget_.charge(ReadAccount::cells)) return false;
        if (!shared && value.typeId() == QMetaType::QString &&
            (!budget_.charge(ReadAccount::texts) || !budget_.charge(ReadAccount::text_units, value.toString().size())))
            return false;
        first_row_ = first_row_ < 0 ? row : std::min(first_row_, row);
        last_row_ = std::max(last_row_, row);
        if (last_row_ - first_row_ + 1 > kSpreadsheetRowLimit) {
            error = QStringLiteral("表格行数超过%1行").arg(kSpreadsheetRowLimit);
            return false;
        }
        sheet_.store({row, column}, SpreadsheetCell{std::move(value), {}});
        return true;
    }

private:
    ReadBudget& budget_;
    SpreadsheetSheet& sheet_;
    int first_row_ = -1, last_row_ = -1;
};

class SheetReader {
public:
    SheetReader(QByteArrayView stream, const Workbook& book, const SheetEntry& entry, CellSink& sink)
        : stream_(stream), book_(book), entry_(entry), sink_(sink) {}

    bool read(QString& error);

private:
    QVariant number(quint16 xf, double v) const {
        if (xf < book_.xf_is_date.size() && book_.xf_is_date[xf]) return date_cell_value(v, book_.date1904);
        return v;
    }
    bool text(BiffBodyReader& body, QString& text, QString& error) {
        if (book_.biff8) return body.unicode_string(text);
        quint16 length = 0;
        QByteArray bytes;
        if (!body.u16(length) || !body.bytes(length, bytes)) return false;
        if (book_.texts.decode(bytes, text)) return true;
        error = unknown_code_page_text(book_.code_page);
        return false;
    }
    bool cell(const BiffRecord& r, BiffRecordReader& records, QString& error);

    QByteArrayView stream_;
    const Workbook& book_;
    const SheetEntry& entry_;
    CellSink& sink_;
    // A formula whose text result is in the STRING record that follows it.
    int pending_row_ = -1, pending_column_ = 0;
};

bool SheetReader::read(QString& error) {
    const QString sheet_damaged = QStringLiteral("工作表“%1”已损坏，无法读取").arg(shown_sheet_name(entry_.name));
    BiffRecordReader records(stream_, entry_.offset, entry_.end, book_.budget);
    BiffRecord r;
    if (!records.next(r) || r.type != biff::kBof || r.body.size() < 4 || le16(r.body.data() + 2) != 0x0010) {
        error = sheet_damaged;
        return false;
    }
    int depth = 1;  // charts inside the sheet come as their own BOF ... EOF
    while (records.next(r)) {
        if (r.type == biff::kBof) {
            ++depth;
            continue;
        }
        if (r.type == biff::kEof) {
            if (--depth == 0) return true;
            continue;
        }
        if (depth > 1) continue;
        if (!cell(r, records, error)) {
            if (error.isEmpty()) error = sheet_damaged;
            return false;
        }
    }
    error = sheet_damaged;  // cut before its end
    return false;
}

bool SheetReader::cell(const BiffRecord& r, BiffRecordReader& records, QString& error) {
    const char* d = r.body.data();
    const qsizetype n = r.body.size();
    if (pending_row_ >= 0) {
        switch (r.type) {
        case biff::kSharedFormula:
        case biff::kArray:
        case biff::kTable:
        case biff::kContinue:
            return true;  // the formula's parts; its result follows
        case biff::kString: {
            std::vector<QByteArrayView> pieces{r.body};
            records.take_continues(pieces);
            BiffBodyReader body(std::move(pieces));
            QString result;
            if (!text(body, result, error)) return false;
            const int row = pending_row_;
            pending_row_ = -1;
            return sink_.put(row, pending_column_, result, error);
        }
        default:
            pending_row_ = -1;  // no stored result: the cell stays empty
        }
    }
    auto position = [&](int& row, int& column) {
        row = le16(d);
        column = le16(d + 2);
        return column < kSheetColumnLimit;
    };
    int row = 0, column = 0;
    switch (r.type) {
    case biff::kNumber:
        if (n < 14 || !position(row, column)) return false;
        return sink_.put(row, column, number(le16(d + 4), le_double(d + 6)), error);
    case biff::kRk:
        if (n < 10 || !position(row, column)) return false;
        return sink_.put(row, column, number(le16(d + 4), rk_number(le32(d + 6))), error);
    case biff::kMulRk: {
        if (n < 12 || (n - 6) % 6 != 0 || !position(row, column)) return false;
        const int count = int((n - 6) / 6);
        if (column + count > kSheetColumnLimit) return false;
        for (int i = 0; i < count; ++i) {
            const char* item = d + 4 + 6 * i;
            if (!sink_.put(row, column + i, number(le16(item), rk_number(le32(item + 2))), error))
                return false;
        }
        return true;
    }
    case biff::kLabelSst: {
        if (n < 10 || !position(row, column)) return false;
        const quint32 index = le32(d + 6);
        // An index past the shared strings reads as an empty cell, as in the other formats.
        if (index >= quint32(book_.shared_strings.size())) return true;
        return sink_.put(row, column, book_.shared_strings[index], error, true);
    }
    case biff::kLabel:
    case biff::kRString: {
        if (n < 6 || !position(row, column)) return false;
        std::vector<QByteArrayView> pieces{r.body.sliced(6)};
        records.take_continues(pieces);
        BiffBodyReader body(std::move(pieces));
        QString value;
        if (!text(body, value, error)) return false;
        return sink_.put(row, column, value, error);
    }
    case biff::kBoolErr: {
        if (n < 8 || !position(row, column)) return false;
        const quint8 value = quint8(d[6]);
        if (d[7] == 0) return sink_.put(row, column, value != 0, error);
        return sink_.put(row, column, error_text(value), error);
    }
    case biff::kFormula: {
        if (n < 20 || !position(row, column)) return false;
        if (le16(d + 12) != 0xffff) return sink_.put(row, column, number(le16(d + 4), le_double(d + 6)), error);
        switch (quint8(d[6])) {
        case 0:
            pending_row_ = row;
            pending_column_ = column;
            return true;
        case 1:
            return sink_.put(row, column, quint8(d[8]) != 0, error);
        case 2:
            return sink_.put(row, column, error_text(quint8(d[8])), error);
        default:
            return true;  // an empty text
        }
    }
    default:
        return true;
    }
}

bool read_stream(QByteArrayView stream, SpreadsheetBook& out, QString& error, ReadBudget& budget) {
    Workbook book(budget);
    if (!read_globals(stream, book, error)) return false;
    if (!place_sheets(book, stream.size())) {
        error = damaged_workbook_text();
        return false;
    }
    if (std::none_of(book.sheets.begin(), book.sheets.end(), [](const SheetEntry& s) { return s.worksheet; })) {
        error = QStringLiteral("工作簿中没有工作表");
        return false;
    }
    out = SpreadsheetBook{};
    out.date1904 = book.date1904;
    for (size_t tab = 0; tab < book.sheets.size(); ++tab) {
        const SheetEntry& entry = book.sheets[tab];
        if (!entry.worksheet) continue;
        if (int(tab) == book.selected_tab) out.active_sheet = int(out.sheets.size());
        SpreadsheetSheet sheet;
        sheet.name = entry.name;
        CellSink sink(book.budget, sheet);
        if (!SheetReader(stream, book, entry, sink).read(error)) return false;
        out.sheets.push_back(std::move(sheet));
    }
    return true;
}

}  // namespace

bool read_xls_file(QByteArray file, SpreadsheetBook& book, QString& error, ReadBudget& budget) {
    book = SpreadsheetBook{};
    QByteArray stream;
    if (!read_compound_stream(file, {QStringLiteral("Workbook"), QStringLiteral("Book")}, stream, error, budget))
        return false;
    // Only the workbook stream is read from here on.
    file = QByteArray();
    if (!read_stream(stream, book, error, budget)) {
        book = SpreadsheetBook{};
        return false;
    }
    return true;
}

}  // namespace korvelin
