#include "platform/system/ini_file.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringList>

#include <optional>
#include <vector>

namespace korvelin::ini {

namespace {

struct IniText {
    QStringList lines;
    // The file's own bytes of each line, kept for a file that is not text so that the lines a
    // write does not touch go back byte for byte.
    QList<QByteArray> raw;
    std::vector<bool> touched;
    bool keep_raw = false;
    QString newline = QStringLiteral("\n");
    bool had_bom = false;

    void set(qsizetype i, const QString& line) {
        lines[i] = line;
        touched[static_cast<std::size_t>(i)] = true;
    }
    void insert(qsizetype i, const QString& line) {
        lines.insert(i, line);
        raw.insert(i, QByteArray());
        touched.insert(touched.begin() + i, true);
    }
    void append(const QString& line) { insert(lines.size(), line); }
};

bool decodes_cleanly(const QByteArray& bytes, QStringDecoder& decoder) {
    if (!decoder.isValid()) return false;
    // decode() is lazy: the text must be taken for the decoder to run.
    const QString text = decoder.decode(bytes);
    return !decoder.hasError();
}

// Splits at "\r\n", "\r" and "\n"; the file's final line break ends the last line. Neither UTF-8
// nor GBK uses these bytes inside a character, so every piece is a whole text.
QList<QByteArray> split_lines(const QByteArray& bytes) {
    QList<QByteArray> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\n' && bytes[i] != '\r') continue;
        lines.append(bytes.mid(start, i - start));
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < bytes.size()) lines.append(bytes.mid(start));
    return lines;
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
    if (bytes.contains("\r\n")) ini.newline = QStringLiteral("\r\n");
    QStringDecoder utf8_check(QStringDecoder::Utf8);
    QStringDecoder gbk_check("GBK");
    const bool utf8 = decodes_cleanly(bytes, utf8_check);
    const bool gbk = !utf8 && decodes_cleanly(bytes, gbk_check);
    ini.keep_raw = !utf8 && !gbk;
    ini.raw = split_lines(bytes);
    for (const QByteArray& line : ini.raw) {
        if (gbk) {
            QStringDecoder decoder("GBK");
            ini.lines.append(decoder.decode(line));
        } else {
            ini.lines.append(QString::fromUtf8(line));
        }
    }
    ini.touched.assign(static_cast<std::size_t>(ini.lines.size()), false);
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
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq < 0) return -1;
    return line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0 ? eq : -1;
}

bool same_name(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString unquote(QString value) {
    value = value.trimmed();
    if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
        value = value.mid(1, value.size() - 2);
    return value;
}

bool has_line_break(const QString& s) {
    return s.contains(QLatin1Char('\n')) || s.contains(QLatin1Char('\r'));
}

bool storable(const QString& section, const KeyValue& entry) {
    const QString k = entry.key.trimmed();
    return !k.isEmpty() && !k.contains(QLatin1Char('=')) && !section.contains(QLatin1Char(']')) &&
           !has_line_break(section) && !has_line_break(k) && !has_line_break(entry.value);
}

void set_key(IniText& ini, const QString& sec, const KeyValue& entry) {
    const QString k = entry.key.trimmed();
    qsizetype section_line = -1;     // header of the wanted section
    qsizetype last_in_section = -1;  // last non-blank line belonging to it
    bool in_section = false;
    for (qsizetype i = 0; i < ini.lines.size(); ++i) {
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
            ini.set(i, line.left(eq + 1) + entry.value);
            return;
        }
        if (!line.trimmed().isEmpty()) last_in_section = i;
    }
    const QString new_line = k + QLatin1Char('=') + entry.value;
    if (section_line >= 0) {
        ini.insert(last_in_section + 1, new_line);
    } else {
        ini.append(QLatin1Char('[') + sec + QLatin1Char(']'));
        ini.append(new_line);
    }
}

IoResult write_entries(const QString& file, const QString& section, const KeyValue* first,
                       const KeyValue* last) {
    const QString sec = section.trimmed();
    for (const KeyValue* e = first; e != last; ++e)
        if (!storable(sec, *e))
            return IoResult::failure(QStringLiteral("设置无法保存在一行中：") + e->key);

    const IoResult not_written = IoResult::failure(QStringLiteral("无法写入文件 ") + file);
    IniText ini;
    if (QFileInfo::exists(file)) {
        auto loaded = load(file);
        if (!loaded) return IoResult::failure(QStringLiteral("无法读取文件 ") + file);
        ini = std::move(*loaded);
    }
    for (const KeyValue* e = first; e != last; ++e) set_key(ini, sec, *e);

    QByteArray bytes;
    if (ini.had_bom) bytes.append("\xEF\xBB\xBF");
    const QByteArray newline = ini.newline.toUtf8();
    for (qsizetype i = 0; i < ini.lines.size(); ++i) {
        if (ini.keep_raw && !ini.touched[static_cast<std::size_t>(i)])
            bytes.append(ini.raw[i]);
        else
            bytes.append(ini.lines[i].toUtf8());
        bytes.append(newline);
    }
    // Every window writes the shared geometry at each opening, mostly unchanged: an unchanged
    // file costs no rewrite and no wait for the disk.
    if (QFile current(file); current.open(QIODevice::ReadOnly) && current.readAll() == bytes)
        return IoResult::success();
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        return not_written;
    return IoResult::success();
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

IoResult write(const QString& file, const QString& section, const QString& key,
               const QString& value) {
    const KeyValue entry{key, value};
    return write_entries(file, section, &entry, &entry + 1);
}

IoResult write(const QString& file, const QString& section,
               std::initializer_list<KeyValue> entries) {
    return write_entries(file, section, entries.begin(), entries.end());
}

IoResult write(const QString& file, const QString& section, const QList<KeyValue>& entries) {
    return write_entries(file, section, entries.data(), entries.data() + entries.size());
}

bool exists(const QString& file) { return QFileInfo(file).isFile(); }

}  // namespace korvelin::ini
