#pragma once
// Late-bound automation objects: objects created by a programmatic name whose properties and
// methods are reached by name at the moment of the call, the way spreadsheet automation is
// written.
//
//   ObjectRef app;
//   if (!automation::create_object("Excel.Application", app)) ... automation::last_error() ...
//   ObjectRef books = automation::get_object(app, "Workbooks");
//   automation::call(books, "Open", {path});
//   QString a2 = automation::get_text(automation::get_object(app, "Range", {"A2"}), "Value");
//
// Member names are matched without regard to case. A get, put or call that fails (an empty
// object, an unknown member, a refused value) never throws and shows nothing: it records its
// reason as the last error and yields an empty result (empty object, "", 0, false). Every get,
// put and call overwrites the last error ("" after success), so a chain may go on through empty
// objects and the caller checks once at its end.
//
// "Excel.Application" is this program's own spreadsheet model (spreadsheet_model.h): files are
// read and written in-process, there is no window to show. "ADODB.Connection" does not exist
// here.

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <memory>

namespace korvelin {

class AutomationObject;
using ObjectRef = std::shared_ptr<AutomationObject>;

enum class MemberAccess { get, put, call };

class AutomationObject {
public:
    virtual ~AutomationObject() = default;
    // `member` is lower case. For a put, the value is the last argument. On failure return
    // false with a reason in `error`.
    virtual bool invoke(MemberAccess access, const QString& member, const QVariantList& args,
                        QVariant& result, QString& error) = 0;
};

// An argument left out of a call ("—"): the member uses its default.
struct MissingArgument {};

namespace automation {

QVariant missing();
bool is_missing(const QVariant& value);
QVariant from_object(const ObjectRef& object);
// The object a variant holds; empty for any other variant.
ObjectRef to_object(const QVariant& value);

// Creates a new object of that programmatic name into `into` (only on success).
bool create_object(const QString& prog_id, ObjectRef& into);

QVariant get(const ObjectRef& object, const QString& member, const QVariantList& args = {});
ObjectRef get_object(const ObjectRef& object, const QString& member, const QVariantList& args = {});
QString get_text(const ObjectRef& object, const QString& member, const QVariantList& args = {});
double get_number(const ObjectRef& object, const QString& member, const QVariantList& args = {});
bool get_bool(const ObjectRef& object, const QString& member, const QVariantList& args = {});

// Writes a property; index arguments first, the value last.
bool put(const ObjectRef& object, const QString& member, const QVariantList& index_args,
         const QVariant& value);
inline bool put(const ObjectRef& object, const QString& member, const QVariant& value) {
    return put(object, member, {}, value);
}

QVariant call(const ObjectRef& object, const QString& member, const QVariantList& args = {});
ObjectRef call_object(const ObjectRef& object, const QString& member, const QVariantList& args = {});

// The reason the most recent get, put or call failed; empty when it succeeded.
QString last_error();

// Conversions of results: texts as they are, numbers as spreadsheet cells show them
// (spreadsheet_book.h), booleans "TRUE"/"FALSE", dates as 2024年3月7日; empty and objects "".
QString to_text(const QVariant& value);
// Numbers not 0, "TRUE"/"true", true.
bool to_bool(const QVariant& value);
double to_number(const QVariant& value);

}  // namespace automation

}  // namespace korvelin

Q_DECLARE_METATYPE(korvelin::MissingArgument)
Q_DECLARE_METATYPE(korvelin::ObjectRef)
