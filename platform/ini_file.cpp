/*
 * Reads and rewrites single keys in INI-style text files. load turns a file into lines,
 * remembering a UTF-8 byte order mark and whether lines ended in CRLF. read takes the first
 * matching key under a section of the wanted name; write edits or inserts one key line and saves
 * the whole file with the same mark and line ending. Section and key names match without regard to
 * case, and lines starting with ; or # are comments.
 */
#include "platform/ini_file.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringList>

#include <optional>

namespace korvelin::ini {

namespace {

// A file as lines without their endings; newline and had_bom let write put back the line ending
// and byte order mark it found.
struct IniText {
    QStringList lines;
    QString newline = QStringLiteral("\n");
    bool had_bom = false;
};

// Tries strict UTF-8 first, then GBK where the platform has that codec; when both report errors,
// the UTF-8 result with its replacement characters is returned.
QString decode(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError()) return text;
    QStringDecoder gbk("GBK");
    if (gbk.isValid()) {
        QString legacy = gbk.decode(bytes);
        if (!gbk.hasError()) return legacy;
    }
    return text;
}

std::optional<IniText> load(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    QByteArray bytes = f.readAll();
    IniText ini;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        ini.had_bom = true;
        bytes.remove(0, 3);
    }
    // One CRLF anywhere makes every line written back end in CRLF.
    if (bytes.contains("\r\n")) ini.newline = QStringLiteral("\r\n");
    QString text = decode(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    ini.lines = text.split(QLatin1Char('\n'));
    // A final line ending leaves an empty last piece, which write would otherwise save as an extra
    // blank line; an empty file gives no lines at all.
    if (!ini.lines.isEmpty() && ini.lines.last().isEmpty()) ini.lines.removeLast();
    return ini;
}

bool is_comment(const QString& trimmed) {
    return trimmed.startsWith(QLatin1Char(';')) || trimmed.startsWith(QLatin1Char('#'));
}

// The section name of a "[name]" line; nullopt for any other line.
std::optional<QString> section_of(const QString& line) {
    const QString t = line.trimmed();
    if (!t.startsWith(QLatin1Char('['))) return std::nullopt;
    const qsizetype end = t.indexOf(QLatin1Char(']'));
    if (end < 0) return std::nullopt;  // damaged header: an ordinary line, kept as it is
    return t.mid(1, end - 1).trimmed();
}

// Position of '=' in a key line of the wanted key, or -1.
qsizetype key_split(const QString& line, const QString& key) {
    const QString t = line.trimmed();
    if (t.isEmpty() || is_comment(t)) return -1;
    // The '=' is looked up in the untrimmed line, so callers can cut the value with line.mid(eq +
    // 1).
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq < 0) return -1;
    return line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0 ? eq : -1;
}

bool same_name(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Strips surrounding spaces, then one pair of enclosing double quotes: ' "a b" ' gives a b, while
// a lone quote stays.
QString unquote(QString value) {
    value = value.trimmed();
    if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
        value = value.mid(1, value.size() - 2);
    return value;
}

bool has_line_break(const QString& s) {
    return s.contains(QLatin1Char('\n')) || s.contains(QLatin1Char('\r'));
}

}  // namespace

QString read(const QString& file, const QString& section, const QString& key) {
    const auto ini = load(file);
    if (!ini) return {};
    bool in_section = false;
    for (const QString& line : ini->lines) {
        if (const auto name = section_of(line)) {
            in_section = same_name(*name, section.trimmed());
            continue;
        }
        if (!in_section) continue;
        const qsizetype eq = key_split(line, key.trimmed());
        if (eq >= 0) return unquote(line.mid(eq + 1));
    }
    return {};
}

bool write(const QString& file, const QString& section, const QString& key, const QString& value) {
    const QString sec = section.trimmed();
    const QString k = key.trimmed();
    // Refuses anything that would not read back as one key line: an '=' in the key would move the
    // split, a ']' would end the header early, and a line break would add lines.
    if (k.isEmpty() || k.contains(QLatin1Char('=')) || sec.contains(QLatin1Char(']')) ||
        has_line_break(sec) || has_line_break(k) || has_line_break(value))
        return false;

    IniText ini;
    // A missing file starts empty, with LF endings and no mark; an unreadable existing one is left
    // untouched.
    if (QFileInfo::exists(file)) {
        auto loaded = load(file);
        if (!loaded) return false;
        ini = *loaded;
    }

    const QString new_line = k + QLatin1Char('=') + value;
    qsizetype section_line = -1;  // header of the wanted section
    qsizetype last_in_section = -1;  // last non-blank line belonging to it
    bool in_section = false;
    bool done = false;
    for (qsizetype i = 0; i < ini.lines.size() && !done; ++i) {
        const QString& line = ini.lines[i];
        if (const auto name = section_of(line)) {
            if (in_section) break;  // only the first section of that name is written to
            in_section = same_name(*name, sec);
            if (in_section) section_line = last_in_section = i;
            continue;
        }
        if (!in_section) continue;
        const qsizetype eq = key_split(line, k);
        if (eq >= 0) {
            // Every window writes the shared geometry at each opening, mostly unchanged; an
            // unchanged key costs no rewrite (and no wait for the disk).
            const QString written = line.left(eq + 1) + value;
            // The key's own spelling and spacing up to the '=' are kept and only the value
            // changes, so a line equal to the old one means there is nothing to write.
            if (written == line) return true;
            ini.lines[i] = written;
            done = true;
        } else if (!line.trimmed().isEmpty()) {
            last_in_section = i;
        }
    }
    if (!done) {
        if (section_line >= 0) {
            ini.lines.insert(last_in_section + 1, new_line);
        } else {
            ini.lines.append(QLatin1Char('[') + sec + QLatin1Char(']'));
            ini.lines.append(new_line);
        }
    }

    // QSaveFile writes to a temporary file and replaces the target only at commit, so a failed
    // write leaves the old file whole.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly)) return false;
    QByteArray bytes;
    if (ini.had_bom) bytes.append("\xEF\xBB\xBF");
    // The text is always stored as UTF-8, even when it was read as GBK, and it ends with one line
    // ending.
    bytes.append((ini.lines.join(ini.newline) + ini.newline).toUtf8());
    if (out.write(bytes) != bytes.size()) return false;
    return out.commit();
}

bool exists(const QString& file) { return QFileInfo(file).isFile(); }

}  // namespace korvelin::ini
