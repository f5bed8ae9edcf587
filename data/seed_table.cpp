/*
 * Parses the seed CSV files. read_seed_table decodes the file as UTF-8, splits it into lines and
 * passes each non-blank line to split_csv_line. The first such line becomes the header, and every
 * later line is checked against the header's width. The caller's table is written only after every
 * line has passed.
 */
#include "data/seed_table.h"

#include <QFile>

#include "platform/system/system_errors.h"

namespace korvelin {

// A quote switches quoted mode wherever it appears, and commas inside quotes stay in the field.
// Example: a,"b,""c""",d gives the fields a, then b,"c", then d. Line breaks inside quotes cannot
// occur, because lines are split before this runs.
QStringList split_csv_line(const QString& line) {
    QStringList fields;
    QString field;
    bool quoted = false;
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted) {
            // Inside quotes a doubled quote is one literal quote, and the extra step skips its
            // second half.
            if (c == QLatin1Char('"') && i + 1 < line.size() && line[i + 1] == QLatin1Char('"')) {
                field += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char(',')) {
            fields << field;
            field.clear();
        } else {
            field += c;
        }
    }
    // The last field is added after the loop, so a trailing comma gives an empty last field.
    fields << field;
    return fields;
}

IoResult read_seed_table(const QString& path, SeedTable* table) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return IoResult::failure(
            QStringLiteral("无法读取种子数据文件 %1：%2").arg(path, file_error_text(file)));
    QString text = QString::fromUtf8(file.readAll());
    // A leading byte-order mark would otherwise become part of the first column name.
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    // Windows line ends are joined first, so no field keeps a trailing carriage return.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QStringList lines = text.split(QLatin1Char('\n'));
    SeedTable result;
    for (int n = 0; n < lines.size(); ++n) {
        // Blank lines are skipped anywhere, even before the header. n still counts them, so
        // messages give the file's own line number.
        if (lines[n].trimmed().isEmpty()) continue;
        const QStringList fields = split_csv_line(lines[n]);
        if (result.columns.isEmpty()) {
            for (const QString& name : fields) {
                if (name.trimmed().isEmpty())
                    return IoResult::failure(
                        QStringLiteral("种子数据文件 %1 第 %2 行: 列名为空").arg(path).arg(n + 1));
            }
            result.columns = fields;
            continue;
        }
        // A quoted comma does not add a column, so only real separators count toward the width.
        if (fields.size() != result.columns.size())
            return IoResult::failure(QStringLiteral("种子数据文件 %1 第 %2 行: 有 %3 列, 应为 %4 列")
                                         .arg(path)
                                         .arg(n + 1)
                                         .arg(fields.size())
                                         .arg(result.columns.size()));
        result.rows.push_back(fields);
    }
    // A file with only blank lines never sets a header.
    if (result.columns.isEmpty())
        return IoResult::failure(QStringLiteral("种子数据文件 %1 是空的").arg(path));
    *table = std::move(result);
    return IoResult::success();
}

}  // namespace korvelin
