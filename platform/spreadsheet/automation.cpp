/*
 * Carries out late-bound gets, puts and calls on automation objects and converts their results.
 * Every access goes through run, which lowers the member name, calls the object's invoke and
 * stores the outcome in one program-wide error text that last_error reports. The typed getters
 * build on get and the conversions below. create_object knows one programmatic name, served by the
 * in-process spreadsheet model.
 */
#include "platform/spreadsheet/automation.h"

#include <charconv>

#include "platform/spreadsheet/spreadsheet_book.h"
#include "platform/spreadsheet/spreadsheet_model.h"

namespace korvelin::automation {

namespace {

// One text for the whole program, shared by every function here and replaced by each access.
QString& error_slot() {
    static QString error;
    return error;
}

bool run(const ObjectRef& object, MemberAccess access, const QString& member,
         const QVariantList& args, QVariant& result) {
    result = QVariant();
    QString error;
    bool ok;
    if (!object) {
        ok = false;
        error = QStringLiteral("对象为空，无法使用成员“%1”").arg(member);
    } else {
        // Names reach invoke in lower case, so "Workbooks" and "WORKBOOKS" find the same member.
        ok = object->invoke(access, member.toLower(), args, result, error);
        // No reason given: the object has no such member.
        if (!ok && error.isEmpty()) error = QStringLiteral("对象不支持属性或方法“%1”").arg(member);
    }
    // A failed access returns an empty variant, whatever invoke left in result.
    if (!ok) result = QVariant();
    error_slot() = ok ? QString() : error;
    return ok;
}

}  // namespace

QVariant missing() { return QVariant::fromValue(MissingArgument{}); }

bool is_missing(const QVariant& value) { return value.userType() == qMetaTypeId<MissingArgument>(); }

QVariant from_object(const ObjectRef& object) {
    return object ? QVariant::fromValue(object) : QVariant();
}

ObjectRef to_object(const QVariant& value) {
    return value.userType() == qMetaTypeId<ObjectRef>() ? value.value<ObjectRef>() : ObjectRef();
}

// The id is trimmed and compared in lower case; into is set only on success.
bool create_object(const QString& prog_id, ObjectRef& into) {
    const QString id = prog_id.trimmed().toLower();
    if (id == u"excel.application") {
        into = make_spreadsheet_application();
        error_slot().clear();
        return true;
    }
    if (id == u"adodb.connection")
        error_slot() = QStringLiteral("无法创建对象“%1”：本机没有可用的ADO数据提供程序").arg(prog_id);
    else
        error_slot() = QStringLiteral("无法创建对象“%1”：没有这种对象").arg(prog_id);
    return false;
}

QVariant get(const ObjectRef& object, const QString& member, const QVariantList& args) {
    QVariant result;
    run(object, MemberAccess::get, member, args, result);
    return result;
}

ObjectRef get_object(const ObjectRef& object, const QString& member, const QVariantList& args) {
    QVariant result;
    if (!run(object, MemberAccess::get, member, args, result)) return {};
    ObjectRef o = to_object(result);
    // A successful get whose result is not an object still leaves an error, so a chain of
    // get_object calls shows where it broke.
    if (!o) error_slot() = QStringLiteral("成员“%1”不是对象").arg(member);
    return o;
}

QString get_text(const ObjectRef& object, const QString& member, const QVariantList& args) {
    return to_text(get(object, member, args));
}

double get_number(const ObjectRef& object, const QString& member, const QVariantList& args) {
    return to_number(get(object, member, args));
}

bool get_bool(const ObjectRef& object, const QString& member, const QVariantList& args) {
    return to_bool(get(object, member, args));
}

bool put(const ObjectRef& object, const QString& member, const QVariantList& index_args,
         const QVariant& value) {
    QVariantList args = index_args;
    args << value;
    QVariant result;
    // A missing value is refused before invoke, because the object takes the last argument as the
    // value.
    if (is_missing(value)) {
        error_slot() = QStringLiteral("没有给出要写入“%1”的值").arg(member);
        return false;
    }
    return run(object, MemberAccess::put, member, args, result);
}

QVariant call(const ObjectRef& object, const QString& member, const QVariantList& args) {
    QVariant result;
    run(object, MemberAccess::call, member, args, result);
    return result;
}

ObjectRef call_object(const ObjectRef& object, const QString& member, const QVariantList& args) {
    return to_object(call(object, member, args));
}

QString last_error() { return error_slot(); }

QString to_text(const QVariant& value) {
    if (value.userType() == qMetaTypeId<ObjectRef>() || is_missing(value)) return {};
    return cell_value_text(value);
}

// Text counts as true when it reads "true" in any case or parses as a non-zero number: "-1" is
// true and "yes" is false.
bool to_bool(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::QString: {
        const QString t = value.toString().trimmed();
        return t.compare(u"true", Qt::CaseInsensitive) == 0 || to_number(value) != 0;
    }
    default:
        return to_number(value) != 0;
    }
}

double to_number(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? -1 : 0;  // the automation convention for true
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return value.toDouble();
    case QMetaType::QString: {
        // from_chars reads the number at the start of the text, so "12abc" gives 12, and text
        // without a leading number gives 0.
        const QByteArray bytes = value.toString().trimmed().toLatin1();
        double d = 0;
        const auto res = std::from_chars(bytes.constData(), bytes.constData() + bytes.size(), d);
        return res.ec == std::errc() ? d : 0;
    }
    default:
        return 0;
    }
}

}  // namespace korvelin::automation
