/*
 * Writes and removes the desktop entry file that starts a program at log-in, and builds the
 * escaped texts that go into it. The folder comes from XDG_CONFIG_HOME or the home folder, and
 * each entry is "<name>.desktop" inside it. Adding checks the program file, creates the folder,
 * then writes the whole entry at once. Every failure returns false and puts a Chinese reason into
 * the caller's error text.
 */
#include "platform/system/autostart_entry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "platform/system/system_errors.h"

namespace korvelin {

namespace {

// The escapes every string value of a desktop entry takes.
QString escape_string_value(const QString& text) {
    QString out;
    for (QChar ch : text) {
        switch (ch.unicode()) {
        case u'\\': out += QStringLiteral("\\\\"); break;
        case u'\n': out += QStringLiteral("\\n"); break;
        case u'\t': out += QStringLiteral("\\t"); break;
        case u'\r': out += QStringLiteral("\\r"); break;
        // Every other character, quotes and % included, passes unchanged; quoting is
        // desktop_exec_argument's task.
        default: out += ch;
        }
    }
    return out;
}

}  // namespace

QString autostart_folder() {
    const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    const QString base = !config.isEmpty() && QDir::isAbsolutePath(config)
                             ? config
                             : QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/autostart");
}

QString autostart_entry_path(const QString& name) {
    return autostart_folder() + u'/' + name + QStringLiteral(".desktop");
}

QString desktop_exec_argument(const QString& text) {
    // Inside a quoted argument ", `, $ and \ take a backslash; the whole value then takes the
    // string escapes (so a backslash ends up as four), and % is doubled for the field codes.
    QString quoted;
    for (QChar ch : text) {
        if (ch == u'"' || ch == u'`' || ch == u'$' || ch == u'\\') quoted += u'\\';
        quoted += ch;
    }
    // Example: a$b becomes a\$b, is wrapped as "a\$b", and the string escapes then double its
    // backslash: "a\\$b".
    QString value = escape_string_value(u'"' + quoted + u'"');
    // Doubling comes after the escapes, so "50%" becomes "\"50%%\"" and the field codes never see
    // a lone %.
    value.replace(u'%', QStringLiteral("%%"));
    return value;
}

bool add_autostart_entry(const QString& name, const QString& program, QString& error) {
    if (!QFileInfo(program).isFile()) {
        error = QStringLiteral("程序文件不存在：") + program;
        return false;
    }
    if (!QDir().mkpath(autostart_folder())) {
        error = QStringLiteral("无法建立文件夹：") + autostart_folder();
        return false;
    }
    // QSaveFile writes to a temporary file and replaces the entry only on commit, so a failed
    // write leaves any earlier entry as it was.
    QSaveFile file(autostart_entry_path(name));
    if (!file.open(QIODevice::WriteOnly)) {
        error = file_error_text(file);
        return false;
    }
    // Name and TryExec take only the string escapes, without quoting; only Exec is parsed as
    // arguments.
    const QString entry = QStringLiteral("[Desktop Entry]\nType=Application\nName=") + escape_string_value(name) +
                          QStringLiteral("\nExec=") + desktop_exec_argument(program) +
                          QStringLiteral("\nTryExec=") + escape_string_value(program) + u'\n';
    // A failed write makes commit() fail, so it is reported by the check below.
    file.write(entry.toUtf8());
    if (!file.commit()) {
        error = file_error_text(file);
        return false;
    }
    return true;
}

bool remove_autostart_entry(const QString& name, QString& error) {
    QFile file(autostart_entry_path(name));
    // A missing entry counts as removed; only a failed removal of an existing file is an error.
    if (!file.exists() || file.remove()) return true;
    error = file_error_text(file);
    return false;
}

}  // namespace korvelin
