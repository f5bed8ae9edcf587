/*
 * Builds a scripting object model of a spreadsheet application over workbooks held in memory. One
 * ApplicationData, created by make_spreadsheet_application, is shared through AppPtr by every
 * object handed out; the workbook, sheet-list and worksheet objects are thin handles that keep
 * shared pointers to the application, book and sheet and change them directly, so two handles to
 * the same sheet always see each other's changes. Each invoke matches the access kind and a
 * lowercase member name: true with a result, false with an error for a refused member, false with
 * no error for one it does not know. Workbooks are read through read_spreadsheet_file and saved
 * only as .xlsx; printing, windows, macros, keys, dialogs, PDF and clipboard are refused with
 * reasons in Chinese.
 */
#include "platform/spreadsheet/spreadsheet_model.h"

#include <QFileInfo>
#include <QSysInfo>

#include <unistd.h>

#include "platform/spreadsheet/spreadsheet_file.h"

namespace korvelin {

namespace spreadsheet_model {

namespace {

// Shared refusal texts, so the same request gets the same reason from the application, workbook
// and worksheet objects alike.
const QString kNoWindow = QStringLiteral("表格在本程序内部处理，没有可以显示的窗口");
const QString kNoPrinting = QStringLiteral("表格模型不能打印、预览或设置页面");
const QString kNoMacros = QStringLiteral("表格模型不含宏，不能运行宏");
const QString kNoKeys = QStringLiteral("没有可以接收按键的表格窗口");
const QString kNoDialogs = QStringLiteral("表格模型没有可以显示的对话框");
const QString kNoPdf = QStringLiteral("表格模型不能导出PDF文件");
const QString kNoClipboard = QStringLiteral("表格模型不使用剪贴板");
const QString kNoWorkbook = QStringLiteral("没有打开的工作簿");

// Sets the reason and returns false, so a refusal reads as one return statement.
bool fail(QString& error, const QString& reason) {
    error = reason;
    return false;
}

bool is_put(MemberAccess a) { return a == MemberAccess::put; }
bool is_get(MemberAccess a) { return a == MemberAccess::get; }

// The longest sheet name a workbook file may hold.
constexpr int kMaxSheetNameLength = 31;

// The checks run in order: empty or too long, forbidden character, then duplicate. Length counts
// UTF-16 units of the untrimmed name, and a name of only spaces is refused. Duplicates are found
// case-insensitively; self is skipped, so renaming "Sheet1" to "SHEET1" on that same sheet passes.
// Passing nullptr compares against every sheet.
bool valid_sheet_name(const QString& name, const WorkbookData& book, const SheetData* self,
                      QString& error) {
    static const QString forbidden = QStringLiteral("[]:*?/\\");
    if (name.trimmed().isEmpty() || name.size() > kMaxSheetNameLength)
        return fail(error, QStringLiteral("工作表名称须为1到31个字符"));
    for (QChar ch : name)
        if (forbidden.contains(ch)) return fail(error, QStringLiteral("工作表名称不能含有 []:*?/\\"));
    for (const SheetPtr& s : book.sheets)
        if (s.get() != self && s->sheet.name.compare(name, Qt::CaseInsensitive) == 0)
            return fail(error, QStringLiteral("工作表名称“%1”已经存在").arg(name));
    return true;
}

// Tries stem1, stem2, ... and returns the first not taken case-insensitively. Each existing name
// can block at most one candidate, so with n sheets the loop ends by stem(n+1): for sheets
// "Sheet1" and "sheet2" it returns "Sheet3".
QString unused_sheet_name(const WorkbookData& book, const QString& stem) {
    for (int n = 1;; ++n) {
        const QString name = stem + QString::number(n);
        bool taken = false;
        for (const SheetPtr& s : book.sheets)
            if (s->sheet.name.compare(name, Qt::CaseInsensitive) == 0) taken = true;
        if (!taken) return name;
    }
}

// books_added is incremented before formatting, so the first new book is 工作簿1 and numbers are
// never reused, even after books close.
BookPtr new_book(ApplicationData& app) {
    auto book = std::make_shared<WorkbookData>();
    book->name = QStringLiteral("工作簿%1").arg(++app.books_added);
    auto sheet = std::make_shared<SheetData>();
    sheet->sheet.name = QStringLiteral("Sheet1");
    book->sheets.push_back(sheet);
    return book;
}

// On a failed read the error from read_spreadsheet_file is passed on and a null pointer returned.
// The read sheets are moved into shared SheetData, and the active sheet index and 1904 date flag
// carried over; the caller sets the name and path.
BookPtr book_from_file(const QString& path, QString& error) {
    SpreadsheetBook file;
    if (!read_spreadsheet_file(path, file, error)) return {};
    auto book = std::make_shared<WorkbookData>();
    for (SpreadsheetSheet& s : file.sheets) {
        auto sheet = std::make_shared<SheetData>();
        sheet->sheet = std::move(s);
        book->sheets.push_back(sheet);
    }
    book->active = file.active_sheet;
    book->date1904 = file.date1904;
    return book;
}

// The sheets of one workbook ("Sheets", "Worksheets").
class SheetsObject : public AutomationObject {
public:
    // Holds the same book pointer as the workbook it came from, so adding a sheet here shows in
    // every other handle to that book.
    SheetsObject(AppPtr app, BookPtr book) : app_(std::move(app)), book_(std::move(book)) {}

    bool invoke(MemberAccess a, const QString& m, const QVariantList& args, QVariant& result,
                QString& error) override {
        // The count is returned as a double, as every number this model hands to scripts is.
        if (is_get(a) && m == u"count") {
            result = double(book_->sheets.size());
            return true;
        }
        // Item accepts a sheet name or a 1-based number; see find.
        if ((is_get(a) || a == MemberAccess::call) && m == u"item") {
            const SheetPtr s = find(argument(args, 0), error);
            if (!s) return false;
            result = automation::from_object(make_worksheet(app_, book_, s));
            return true;
        }
        // Without Before or After the sheet goes in at the active sheet's place, pushing the
        // active sheet right. With sheets A, B, C and After:=C, C's Index of 3 gives 2 + 1 = 3 and
        // the sheet is appended. Before wins when both are given, and the clamp keeps any index
        // read from a sheet object inside the list.
        if (a == MemberAccess::call && m == u"add") {
            auto sheet = std::make_shared<SheetData>();
            sheet->sheet.name = unused_sheet_name(*book_, QStringLiteral("Sheet"));
            int at = book_->active;
            if (ObjectRef before = automation::to_object(argument(args, 0))) {
                at = index_from_object(before);
            } else if (ObjectRef after = automation::to_object(argument(args, 1))) {
                at = index_from_object(after) + 1;
            }
            at = std::clamp(at, 0, int(book_->sheets.size()));
            book_->sheets.insert(book_->sheets.begin() + at, sheet);
            // The new sheet becomes active and the book is marked changed.
            book_->active = at;
            book_->saved = false;
            result = automation::from_object(make_worksheet(app_, book_, sheet));
            return true;
        }
        return false;
    }

private:
    // Reads the 1-based Index property through the object's own interface, so it works for any
    // sheet object, giving 0-based; a sheet of another book yields its index in that book.
    int index_from_object(const ObjectRef& sheet) {
        return int(automation::get_number(sheet, QStringLiteral("Index"))) - 1;
    }

    // A string key is matched against names case-insensitively; anything else is converted to a
    // number and truncated to int, so Sheets(2.7) gives the second sheet. Numbers run from 1 to
    // the sheet count.
    SheetPtr find(const QVariant& key, QString& error) {
        if (key.typeId() == QMetaType::QString) {
            for (const SheetPtr& s : book_->sheets)
                if (s->sheet.name.compare(key.toString(), Qt::CaseInsensitive) == 0) return s;
            error = QStringLiteral("没有名为“%1”的工作表").arg(key.toString());
            return {};
        }
        const int i = int(automation::to_number(key));
        if (i < 1 || i > int(book_->sheets.size())) {
            error = QStringLiteral("工作表序号%1超出范围").arg(i);
            return {};
        }
        return book_->sheets[size_t(i - 1)];
    }

    AppPtr app_;
    BookPtr book_;
};

// Page setup exists only for printing.
class RefusingObject : public AutomationObject {
public:
    // Every access, get, put or call, fails with the stored reason, so a script can hold a
    // PageSetup object but nothing on it succeeds.
    explicit RefusingObject(QString reason) : reason_(std::move(reason)) {}
    bool invoke(MemberAccess, const QString&, const QVariantList&, QVariant&, QString& error) override {
        return fail(error, reason_);
    }

private:
    QString reason_;
};

class WorksheetObject : public AutomationObject {
public:
    // The handle can outlive its sheet: another handle may delete it, so invoke looks the sheet up
    // again each time.
    WorksheetObject(AppPtr app, BookPtr book, SheetPtr sheet)
        : app_(std::move(app)), book_(std::move(book)), sheet_(std::move(sheet)) {}

    bool invoke(MemberAccess a, const QString& m, const QVariantList& args, QVariant& result,
                QString& error) override {
        // The index is searched afresh on every call, because moves, inserts and deletes through
        // other handles shift it.
        const int index = book_->index_of(sheet_.get());
        if (index < 0) return fail(error, QStringLiteral("工作表已被删除"));
        SpreadsheetSheet& s = sheet_->sheet;
        if (m == u"name") {
            if (is_get(a)) {
                result = s.name;
                return true;
            }
            if (is_put(a)) {
                // A put passes the new value as its last argument; args.value returns an empty
                // variant when there are none.
                const QString name = automation::to_text(args.value(args.size() - 1));
                if (!valid_sheet_name(name, *book_, sheet_.get(), error)) return false;
                s.name = name;
                book_->saved = false;
                return true;
            }
        }
        if (is_get(a) && m == u"index") {
            result = double(index + 1);
            return true;
        }
        if (is_get(a) && m == u"usedrange") {
            // An empty sheet reports A1 as its used range, so scripts never get an empty range.
            CellRect used = s.used_rect();
            if (used.empty()) used = {0, 0, 0, 0};
            result = automation::from_object(make_range(app_, book_, sheet_, used));
            return true;
        }
        if ((is_get(a) || a == MemberAccess::call) && m == u"range") {
            CellRect rect;
            if (!range_rect(args, rect, error)) return false;
            result = automation::from_object(make_range(app_, book_, sheet_, rect));
            return true;
        }
        if ((is_get(a) || a == MemberAccess::call) &&
            (m == u"cells" || m == u"rows" || m == u"columns")) {
            // The whole sheet is built as a range of the requested kind; with arguments, Cells(r,
            // c), Rows(n) or Columns(n) are answered by that range's own item member.
            const CellRect all{0, 0, kSheetRowLimit - 1, kSheetColumnLimit - 1};
            const RangePart part = m == u"rows"      ? RangePart::rows
                                   : m == u"columns" ? RangePart::columns
                                                     : RangePart::cells;
            ObjectRef whole = make_range(app_, book_, sheet_, all, part);
            if (args.isEmpty()) {
                result = automation::from_object(whole);
                return true;
            }
            QVariant item;
            if (!whole->invoke(MemberAccess::get, QStringLiteral("item"), args, item, error)) return false;
            result = item;
            return true;
        }
        if (is_get(a) && m == u"pagesetup") {
            result = automation::from_object(std::make_shared<RefusingObject>(kNoPrinting));
            return true;
        }
        if (is_get(a) && m == u"protectcontents") {
            // Only the protection flag is reported; the password stays in the sheet data.
            result = s.protected_sheet;
            return true;
        }
        // Activate and Select both make this sheet active and its book the active workbook.
        if (a == MemberAccess::call && (m == u"activate" || m == u"select")) {
            book_->active = index;
            app_->activate(book_);
            return true;
        }
        if (a == MemberAccess::call && m == u"delete") {
            // The last sheet cannot be deleted, so a book always keeps at least one sheet and
            // active_sheet has one to return.
            if (book_->sheets.size() <= 1)
                return fail(error, QStringLiteral("工作簿至少要有一个工作表"));
            book_->sheets.erase(book_->sheets.begin() + index);
            // The active index follows the sheet it pointed at. With A, B, C active at C (2),
            // deleting B (1) moves active to 1, still C; deleting A while A is active leaves 0,
            // now B.
            if (book_->active >= index && book_->active > 0) --book_->active;
            book_->saved = false;
            result = true;
            return true;
        }
        if (a == MemberAccess::call && (m == u"copy" || m == u"move")) return copy_or_move(m == u"copy", args, result, error);
        if (a == MemberAccess::call && m == u"protect") {
            s.protected_sheet = true;
            // The password is kept as given; unprotect compares it exactly, case included.
            s.protection_password = automation::to_text(argument(args, 0));
            return true;
        }
        if (a == MemberAccess::call && m == u"unprotect") {
            // Unprotecting a sheet that is not protected succeeds whatever password is given.
            if (s.protected_sheet && s.protection_password != automation::to_text(argument(args, 0)))
                return fail(error, QStringLiteral("密码不正确"));
            s.protected_sheet = false;
            return true;
        }
        // Printing is refused whatever the access kind.
        if (m == u"printout" || m == u"printpreview") return fail(error, kNoPrinting);
        return false;
    }

private:
    // With two arguments the result is the smallest rectangle holding both, so Range("C3", "A1")
    // is A1:C3.
    bool range_rect(const QVariantList& args, CellRect& rect, QString& error) {
        CellRect first, second;
        if (!range_argument(argument(args, 0), first))
            return fail(error, QStringLiteral("区域引用无效: %1").arg(automation::to_text(argument(args, 0))));
        rect = first;
        if (given(args, 1)) {
            if (!range_argument(argument(args, 1), second))
                return fail(error, QStringLiteral("区域引用无效: %1").arg(automation::to_text(argument(args, 1))));
            rect = {std::min(first.first_row, second.first_row), std::min(first.first_column, second.first_column),
                    std::max(first.last_row, second.last_row), std::max(first.last_column, second.last_column)};
        }
        return true;
    }

    // An argument that is given but is not an object is refused before anything changes.
    bool copy_or_move(bool copy, const QVariantList& args, QVariant& result, QString& error) {
        ObjectRef before = automation::to_object(argument(args, 0));
        ObjectRef after = automation::to_object(argument(args, 1));
        if ((given(args, 0) && !before) || (given(args, 1) && !after))
            return fail(error, QStringLiteral("目标工作表无效"));
        if (!before && !after) {
            // Without a place, the sheet goes into a new workbook of its own.
            auto book = std::make_shared<WorkbookData>();
            book->name = QStringLiteral("工作簿%1").arg(++app_->books_added);
            // The sheet data is copied, so the new workbook's sheet is independent of this one.
            auto sheet = std::make_shared<SheetData>(*sheet_);
            book->sheets.push_back(sheet);
            app_->workbooks.push_back(book);
            app_->activate(book);
            if (!copy) {
                if (book_->sheets.size() <= 1) return fail(error, QStringLiteral("工作簿至少要有一个工作表"));
                book_->sheets.erase(book_->sheets.begin() + book_->index_of(sheet_.get()));
                book_->active = 0;
            }
            result = true;
            return true;
        }
        // Before wins over After; the target's Index is read back and checked against this book,
        // so an index outside this book's list is refused.
        const ObjectRef target = before ? before : after;
        const int target_index = int(automation::get_number(target, QStringLiteral("Index"))) - 1;
        if (target_index < 0 || target_index >= int(book_->sheets.size()))
            return fail(error, QStringLiteral("目标工作表无效"));
        const SheetPtr target_sheet = book_->sheets[size_t(target_index)];
        SheetPtr moving = sheet_;
        // A copy gets a new name such as "Sales (2)"; a move takes this sheet out first, which
        // shifts the target's position.
        if (copy) {
            moving = std::make_shared<SheetData>(*sheet_);
            if (!copy_name(moving->sheet.name, error)) return false;
        } else {
            book_->sheets.erase(book_->sheets.begin() + book_->index_of(sheet_.get()));
        }
        // The target is searched again after the erase. With A, B, C, moving A after C leaves B,
        // C, C at 1, after gives 2, and the result is B, C, A.
        int at = book_->index_of(target_sheet.get());
        if (at < 0) at = int(book_->sheets.size());  // moving a sheet before or after itself
        if (after) ++at;
        at = std::clamp(at, 0, int(book_->sheets.size()));
        book_->sheets.insert(book_->sheets.begin() + at, moving);
        book_->active = at;
        book_->saved = false;
        result = true;
        return true;
    }

    // "名称 (2)", "名称 (3)" ...: the first that no sheet has. A long name is cut before its
    // number, as spreadsheet programs do, so that every candidate fits the length limit; among
    // sheets + 1 numbers one is always free.
    bool copy_name(QString& name, QString& error) const {
        // With " (2)" four units long, the base is cut to 27 units, so each candidate stays within
        // 31.
        const int sheets = int(book_->sheets.size());
        for (int n = 2; n <= sheets + 2; ++n) {
            const QString number = QStringLiteral(" (%1)").arg(n);
            const QString candidate = sheet_->sheet.name.left(kMaxSheetNameLength - number.size()) + number;
            QString ignored;
            // Passing nullptr checks the candidate against every sheet, the original included.
            if (valid_sheet_name(candidate, *book_, nullptr, ignored)) {
                name = candidate;
                return true;
            }
        }
        return fail(error, QStringLiteral("无法为工作表“%1”的副本取名").arg(shown_sheet_name(sheet_->sheet.name)));
    }

    AppPtr app_;
    BookPtr book_;
    SheetPtr sheet_;
};

class WorkbookObject : public AutomationObject {
public:
    // Like the sheet handles, it reads the book fresh each time, so name and path follow a later
    // SaveAs.
    WorkbookObject(AppPtr app, BookPtr book) : app_(std::move(app)), book_(std::move(book)) {}

    bool invoke(MemberAccess a, const QString& m, const QVariantList& args, QVariant& result,
                QString& error) override {
        if (is_get(a)) {
            if (m == u"name") {
                // A book with a file reports its file name; a new one reports its generated name,
                // such as 工作簿1.
                result = book_->full_path.isEmpty() ? book_->name : QFileInfo(book_->full_path).fileName();
                return true;
            }
            if (m == u"path") {
                // Path is empty for a book never saved or opened from a file.
                result = book_->full_path.isEmpty() ? QString() : QFileInfo(book_->full_path).absolutePath();
                return true;
            }
            if (m == u"fullname") {
                result = book_->full_path.isEmpty() ? book_->name : book_->full_path;
                return true;
            }
            if (m == u"saved") {
                result = book_->saved;
                return true;
            }
            if (m == u"activesheet") {
                result = automation::from_object(make_worksheet(app_, book_, book_->active_sheet()));
                return true;
            }
        }
        // Sheets with arguments is answered by the sheet list's item member, so Sheets("Data") and
        // Sheets(1) work directly.
        if ((is_get(a) || a == MemberAccess::call) && (m == u"sheets" || m == u"worksheets")) {
            auto sheets = std::make_shared<SheetsObject>(app_, book_);
            if (args.isEmpty()) {
                result = automation::from_object(sheets);
                return true;
            }
            return sheets->invoke(MemberAccess::get, QStringLiteral("item"), args, result, error);
        }
        // Everything below is a method call; any other access to these names is unknown.
        if (a != MemberAccess::call) return false;
        if (m == u"activate") {
            app_->activate(book_);
            return true;
        }
        if (m == u"save") {
            // A book never given a file name must go through SaveAs first.
            if (book_->full_path.isEmpty())
                return fail(error, QStringLiteral("工作簿还没有文件名，请用另存为"));
            return save_to(book_->full_path, error);
        }
        if (m == u"saveas") {
            const QString path = automation::to_text(argument(args, 0));
            if (path.isEmpty()) return fail(error, QStringLiteral("没有给出文件名"));
            return save_to(path, error);
        }
        if (m == u"close") {
            // The handle keeps its book pointer, but the book is no longer in the application's
            // list.
            app_->remove(book_.get());
            return true;
        }
        if (m == u"exportasfixedformat") return fail(error, kNoPdf);
        if (m == u"printout" || m == u"printpreview") return fail(error, kNoPrinting);
        return false;
    }

private:
    // Only the .xlsx ending is accepted, case-insensitively. The path and saved flag change only
    // after the file is written, so a failed save leaves the book as it was.
    bool save_to(const QString& path, QString& error) {
        if (!path.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive))
            return fail(error, QStringLiteral("只能保存为.xlsx文件"));
        if (!save_workbook_file(*book_, path, error)) return false;
        book_->full_path = QFileInfo(path).absoluteFilePath();
        book_->saved = true;
        return true;
    }

    AppPtr app_;
    BookPtr book_;
};

class WorkbooksObject : public AutomationObject {
public:
    // Holds the application itself, so count and item reflect books added or closed through any
    // other object.
    explicit WorkbooksObject(AppPtr app) : app_(std::move(app)) {}

    bool invoke(MemberAccess a, const QString& m, const QVariantList& args, QVariant& result,
                QString& error) override {
        if (is_get(a) && m == u"count") {
            result = double(app_->workbooks.size());
            return true;
        }
        if ((is_get(a) || a == MemberAccess::call) && m == u"item") {
            const QVariant key = argument(args, 0);
            for (size_t i = 0; i < app_->workbooks.size(); ++i) {
                const BookPtr& b = app_->workbooks[i];
                // A string matches the generated name or the file name, case-insensitively; a
                // number is truncated to int and counts from 1.
                const bool match = key.typeId() == QMetaType::QString
                                       ? b->name.compare(key.toString(), Qt::CaseInsensitive) == 0 ||
                                             QFileInfo(b->full_path).fileName().compare(key.toString(), Qt::CaseInsensitive) == 0
                                       : int(automation::to_number(key)) == int(i) + 1;
                if (match) {
                    result = automation::from_object(std::make_shared<WorkbookObject>(app_, b));
                    return true;
                }
            }
            return fail(error, QStringLiteral("没有这个工作簿"));
        }
        if (a != MemberAccess::call) return false;
        if (m == u"add") {
            BookPtr book;
            const QString template_path = automation::to_text(argument(args, 0));
            // An empty first argument makes a blank book with one sheet; otherwise the file is
            // read as a template, given a generated name and no path, so Save needs SaveAs.
            if (template_path.isEmpty()) {
                book = new_book(*app_);
            } else {
                book = book_from_file(template_path, error);
                if (!book) return false;
                // The counter advances only after the template has been read, so a failed read
                // uses up no number.
                book->name = QStringLiteral("工作簿%1").arg(++app_->books_added);
            }
            app_->workbooks.push_back(book);
            app_->activate(book);
            result = automation::from_object(std::make_shared<WorkbookObject>(app_, book));
            return true;
        }
        if (m == u"open" || m == u"openxml") {
            const QString path = automation::to_text(argument(args, 0));
            BookPtr book = book_from_file(path, error);
            if (!book) return false;
            // An opened book keeps its absolute path, so Save writes back to it.
            book->full_path = QFileInfo(path).absoluteFilePath();
            book->name = QFileInfo(path).fileName();
            app_->workbooks.push_back(book);
            app_->activate(book);
            result = automation::from_object(std::make_shared<WorkbookObject>(app_, book));
            return true;
        }
        if (m == u"close") {
            // All books are dropped at once and no book is active.
            app_->workbooks.clear();
            app_->active = -1;
            return true;
        }
        return false;
    }

private:
    AppPtr app_;
};

// Pages times the page size, as a decimal count of bytes; the product is taken in 64 bits.
QString memory_text(long pages) {
    const long page = sysconf(_SC_PAGESIZE);
    return QString::number(qlonglong(pages) * page);
}

class ApplicationObject : public AutomationObject {
public:
    // Each application object gets its own ApplicationData, so two applications share no
    // workbooks.
    ApplicationObject() : app_(std::make_shared<ApplicationData>()) {}

    bool invoke(MemberAccess a, const QString& m, const QVariantList& args, QVariant& result,
                QString& error) override {
        if (m == u"workbooks" && is_get(a)) {
            result = automation::from_object(std::make_shared<WorkbooksObject>(app_));
            return true;
        }
        // These flags are only stored and handed back; nothing in this model reads them.
        if (bool* flag = flag_of(m)) {
            if (is_get(a)) {
                result = *flag;
                return true;
            }
            if (is_put(a)) {
                *flag = automation::to_bool(args.value(args.size() - 1));
                return true;
            }
        }
        // The model has no window: Visible is always false, setting it false is accepted, setting
        // it true is refused.
        if (m == u"visible") {
            if (is_get(a)) {
                result = false;
                return true;
            }
            if (is_put(a)) {
                if (automation::to_bool(args.value(args.size() - 1))) return fail(error, kNoWindow);
                return true;
            }
        }
        // Any value a script puts is kept as given and returned unchanged.
        if (m == u"statusbar") {
            if (is_get(a)) {
                result = app_->status_bar;
                return true;
            }
            if (is_put(a)) {
                app_->status_bar = args.value(args.size() - 1);
                return true;
            }
        }
        if (m == u"cutcopymode") {
            if (is_get(a)) {
                result = false;
                return true;
            }
            if (is_put(a)) {
                if (automation::to_bool(args.value(args.size() - 1))) return fail(error, kNoClipboard);
                return true;
            }
        }
        // Read-only facts are only answered on get; a put or call falls through.
        if (is_get(a)) {
            if (const QVariant info = information(m); info.isValid()) {
                result = info;
                return true;
            }
        }
        // Quit, like Workbooks.Close, drops every book without saving.
        if (m == u"quit" && a == MemberAccess::call) {
            app_->workbooks.clear();
            app_->active = -1;
            return true;
        }
        if (m == u"run") return fail(error, kNoMacros);
        if (m == u"sendkeys") return fail(error, kNoKeys);
        if (m == u"dialogs") return fail(error, kNoDialogs);
        if (m == u"activewindow" || m == u"windows") return fail(error, kNoWindow + QStringLiteral("，也不能打印"));
        if (m == u"printout" || m == u"printpreview") return fail(error, kNoPrinting);

        // Everything else is reached through the active workbook and sheet.
        const BookPtr book = app_->active_workbook();
        if (m == u"activeworkbook" || m == u"activesheet" || m == u"activecell" || m == u"selection" ||
            m == u"range" || m == u"cells" || m == u"rows" || m == u"columns" || m == u"sheets" ||
            m == u"worksheets") {
            if (!book) return fail(error, kNoWorkbook);
            ObjectRef workbook = std::make_shared<WorkbookObject>(app_, book);
            if (m == u"activeworkbook" && is_get(a)) {
                result = automation::from_object(workbook);
                return true;
            }
            if (m == u"sheets" || m == u"worksheets") return workbook->invoke(a, m, args, result, error);
            const SheetPtr sheet = book->active_sheet();
            // ActiveCell is the top-left cell of the active sheet's selection.
            if (m == u"activecell" && is_get(a)) {
                const CellRect& sel = sheet->selection;
                result = automation::from_object(make_range(app_, book, sheet,
                    {sel.first_row, sel.first_column, sel.first_row, sel.first_column}));
                return true;
            }
            if (m == u"selection" && is_get(a)) {
                result = automation::from_object(make_range(app_, book, sheet, sheet->selection));
                return true;
            }
            ObjectRef worksheet = make_worksheet(app_, book, sheet);
            if (m == u"activesheet" && is_get(a)) {
                result = automation::from_object(worksheet);
                return true;
            }
            // Range, Cells, Rows and Columns, and any other access to these names, are answered by
            // the active sheet's handle.
            return worksheet->invoke(a, m, args, result, error);
        }
        return false;
    }

private:
    // Returns a pointer into the shared data, so get and put both act on the one stored flag.
    bool* flag_of(const QString& m) {
        if (m == u"screenupdating") return &app_->screen_updating;
        if (m == u"displayalerts") return &app_->display_alerts;
        if (m == u"displaystatusbar") return &app_->display_status_bar;
        return nullptr;
    }

    // An invalid QVariant means the name is not one of these facts, and the caller goes on
    // matching.
    static QVariant information(const QString& m) {
        if (m == u"name") return QStringLiteral("Korvelin表格模型");
        if (m == u"version") return QStringLiteral("1.0");
        if (m == u"calculationversion") return 0.0;  // the model keeps stored results, it does not calculate
        // Memory figures come from the operating system's page counts at the moment of the call.
        if (m == u"memoryfree") return memory_text(sysconf(_SC_AVPHYS_PAGES));
        if (m == u"memorytotal") return memory_text(sysconf(_SC_PHYS_PAGES));
        if (m == u"memoryused") return memory_text(sysconf(_SC_PHYS_PAGES) - sysconf(_SC_AVPHYS_PAGES));
        if (m == u"operatingsystem") return QSysInfo::prettyProductName();
        if (m == u"organizationname") return QString();
        if (m == u"username") return qEnvironmentVariable("USER");
        return {};
    }

    AppPtr app_;
};

}  // namespace

// Pointer identity, not name, finds a sheet; -1 means it is no longer in this book.
int WorkbookData::index_of(const SheetData* sheet) const {
    for (size_t i = 0; i < sheets.size(); ++i)
        if (sheets[i].get() == sheet) return int(i);
    return -1;
}

std::shared_ptr<SheetData> WorkbookData::active_sheet() const {
    if (sheets.empty()) return {};
    // An active index out of range is clamped: active 5 with three sheets gives the third. An
    // empty book gives a null pointer.
    return sheets[size_t(std::clamp(active, 0, int(sheets.size()) - 1))];
}

// Unlike a book's active sheet, no clamp is applied: an index out of range means no active
// workbook.
std::shared_ptr<WorkbookData> ApplicationData::active_workbook() const {
    if (active < 0 || active >= int(workbooks.size())) return {};
    return workbooks[size_t(active)];
}

// A book not in the list leaves the active index as it was.
void ApplicationData::activate(const std::shared_ptr<WorkbookData>& book) {
    for (size_t i = 0; i < workbooks.size(); ++i)
        if (workbooks[i] == book) active = int(i);
}

// Keeps active on the same book where it can. With X, Y, Z active at Z (2), removing Y leaves
// active 1, still Z; removing X while X is active leaves 0, now Y; removing the only book gives
// -1.
void ApplicationData::remove(const WorkbookData* book) {
    for (size_t i = 0; i < workbooks.size(); ++i) {
        if (workbooks[i].get() != book) continue;
        workbooks.erase(workbooks.begin() + long(i));
        if (active >= int(workbooks.size()) || active > int(i)) --active;
        if (active < 0 && !workbooks.empty()) active = 0;
        return;
    }
}

ObjectRef make_worksheet(const AppPtr& app, const BookPtr& book, const SheetPtr& sheet) {
    return std::make_shared<WorksheetObject>(app, book, sheet);
}

// A missing-argument marker counts as absent, like an index past the end, so scripts may skip
// optional arguments.
QVariant argument(const QVariantList& args, int i) {
    if (i < 0 || i >= args.size() || automation::is_missing(args[i])) return {};
    return args[i];
}

// True only for an argument actually supplied.
bool given(const QVariantList& args, int i) { return argument(args, i).isValid(); }

}  // namespace spreadsheet_model

// Returns the root object; every other object of the model is reached from it.
ObjectRef make_spreadsheet_application() {
    return std::make_shared<spreadsheet_model::ApplicationObject>();
}

}  // namespace korvelin
