/*
 * Rewrites statement texts before they run. to_sqlite_statement drops the star of "delete * from".
 * convert_date_comparisons puts date texts into the stored form through stored_date_time, both
 * quoted ones and those bound to markers. It first has layout_of scan the text once for its '?'
 * markers, single-quoted texts and first WHERE. That lets each regular-expression match be mapped
 * back to the bound value it names and skipped when it falls inside a quoted text.
 */
#include "platform/database/sql_dialect.h"

#include <QDate>
#include <QRegularExpression>
#include <QTime>
#include <algorithm>
#include <vector>

namespace korvelin {

QString to_sqlite_statement(const QString& statement) {
    // Jet accepts "delete * from"; the engine here knows only "delete from".
    static const QRegularExpression delete_star(
        QStringLiteral("^(\\s*delete)\\s*\\*\\s*(from\\b)"),
        QRegularExpression::CaseInsensitiveOption);
    QString text = statement;
    // Only a "delete" at the very start is touched, and its leading blanks are kept: "  delete *
    // from T" becomes "  delete from T".
    text.replace(delete_star, QStringLiteral("\\1 \\2"));
    return text;
}

namespace {

// QDate and QTime do the range checks, so a month 13 or an hour 24 gives empty text rather than a
// wrong date.
QString stored_form(int year, int month, int day, int hour, int minute, int second) {
    const QDate date(year, month, day);
    const QTime time(hour, minute, second);
    if (!date.isValid() || !time.isValid()) return {};
    return date.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') +
           time.toString(QStringLiteral("HH:mm:ss"));
}

}  // namespace

QString stored_date_time(const QString& date_text) {
    static const QRegularExpression chinese(QStringLiteral(
        "^\\s*(\\d{1,4})年(\\d{1,2})月(\\d{1,2})日\\s*"
        "(?:(\\d{1,2})时\\s*(?:(\\d{1,2})分\\s*(?:(\\d{1,2})秒)?)?)?\\s*$"));
    static const QRegularExpression stored(QStringLiteral(
        "^\\s*(\\d{4})-(\\d{1,2})-(\\d{1,2})(?:[ T](\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?)?\\s*$"));
    // The Chinese form is tried first, and the first form that matches decides the result. A text
    // matching neither form returns empty.
    for (const QRegularExpression* form : {&chinese, &stored}) {
        const QRegularExpressionMatch m = form->match(date_text);
        if (!m.hasMatch()) continue;
        // A time part that was not written captures as empty text, and toInt() turns it into 0. So
        // "2021年12月4日" ends in 00:00:00.
        return stored_form(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(),
                           m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    }
    return {};
}

namespace {

// Where the '?' markers, the quoted texts and the first WHERE of a statement are, with quotes,
// quoted names and comments skipped.
struct StatementLayout {
    std::vector<int> markers;                   // positions of '?'
    std::vector<std::pair<int, int>> literals;  // [start, end) of '...' texts, quotes included
    int where = -1;

    bool in_literal(int position) const {
        for (const auto& [start, end] : literals)
            if (position >= start && position < end) return true;
        return false;
    }
    int marker_index(int position) const {
        for (int i = 0; i < int(markers.size()); ++i)
            if (markers[i] == position) return i;
        return -1;
    }
};

bool is_word(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

StatementLayout layout_of(const QString& text) {
    StatementLayout layout;
    const int n = int(text.size());
    for (int i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`') ||
            c == QLatin1Char('[')) {
            // Brackets close with ']' and take no doubled escape. The three quote characters close
            // with themselves, where a doubled quote stays inside.
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            const int start = i;
            for (++i; i < n; ++i) {
                if (text[i] != close) continue;
                if (close != QLatin1Char(']') && i + 1 < n && text[i + 1] == close) {
                    ++i;  // a doubled quote inside
                    continue;
                }
                break;
            }
            // Only single-quoted spans are recorded as texts; double, back and bracket quotes hold
            // names and are just skipped. A quote that never closes runs to the end of the
            // statement.
            if (c == QLatin1Char('\'')) layout.literals.emplace_back(start, std::min(i + 1, n));
        } else if (c == QLatin1Char('-') && i + 1 < n && text[i + 1] == QLatin1Char('-')) {
            while (i < n && text[i] != QLatin1Char('\n')) ++i;
        } else if (c == QLatin1Char('/') && i + 1 < n && text[i + 1] == QLatin1Char('*')) {
            const int end = int(text.indexOf(QLatin1String("*/"), i + 2));
            // A block comment that never closes ends the scan. Otherwise i lands on the closing
            // '/', and the loop's ++i steps past it.
            i = end < 0 ? n : end + 1;
        } else if (c == QLatin1Char('?')) {
            // Markers are collected in text order, outside quotes and comments. So a marker's
            // index here is also the index of its bound value.
            layout.markers.push_back(i);
        } else if (layout.where < 0 && (c == QLatin1Char('w') || c == QLatin1Char('W')) &&
                   (i == 0 || !is_word(text[i - 1])) &&
                   QStringView(text).mid(i, 5).compare(QLatin1String("where"),
                                                       Qt::CaseInsensitive) == 0 &&
                   (i + 5 >= n || !is_word(text[i + 5]))) {
            // Only the first whole-word "where" is kept, in any letter case; a later one is never
            // looked at.
            layout.where = i;
        }
    }
    return layout;
}

}  // namespace

void convert_date_comparisons(QString* statement, QList<QVariant>* values) {
    if (!statement->contains(QLatin1String("datetime"), Qt::CaseInsensitive)) return;
    const StatementLayout layout = layout_of(*statement);
    if (layout.where < 0) return;
    // A date-time column, then one comparison with a value, or BETWEEN with two.
    static const QRegularExpression comparison(
        QStringLiteral("(?<![\\w\"`\\]])(?:\\w+\\.)?(?:datetime|\"datetime\"|`datetime`|\\[datetime\\])"
                       "\\s*(?:(?:>=|<=|<>|!=|==|=|<|>)\\s*(\\?|'(?:[^']|'')*')"
                       "|\\s+between\\s+(\\?|'(?:[^']|'')*')\\s+and\\s+(\\?|'(?:[^']|'')*'))"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    // Quoted texts are replaced from the last one back, so earlier positions stay valid.
    std::vector<std::pair<int, QString>> replacements;  // position of the quoted text, new text
    std::vector<int> lengths;
    // Matching starts at the WHERE, so an UPDATE's SET part keeps its date texts as written.
    auto it = comparison.globalMatch(*statement, layout.where);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        if (layout.in_literal(int(m.capturedStart(0)))) continue;
        // Group 1 is the value of a single comparison. Groups 2 and 3 are the two bounds of a
        // BETWEEN.
        for (int group = 1; group <= 3; ++group) {
            if (!m.hasCaptured(group) || m.capturedLength(group) == 0) continue;
            const int at = int(m.capturedStart(group));
            const QString value = m.captured(group);
            if (value == QLatin1String("?")) {
                const int index = layout.marker_index(at);
                // A '?' that the layout did not record as a marker, or one with no bound value, is
                // left alone.
                if (index < 0 || index >= values->size()) continue;
                QVariant& bound = (*values)[index];
                // Only text values are converted, and a text that is not a recognised date stays
                // as it was bound.
                if (bound.typeId() != QMetaType::QString) continue;
                const QString stored = stored_date_time(bound.toString());
                if (!stored.isEmpty()) bound = stored;
            } else {
                // The surrounding quotes are stripped and doubled quotes undone, so 'a''b' is read
                // as a'b.
                QString inner = value.mid(1, value.size() - 2);
                inner.replace(QStringLiteral("''"), QStringLiteral("'"));
                const QString stored = stored_date_time(inner);
                if (stored.isEmpty()) continue;
                replacements.emplace_back(at, QLatin1Char('\'') + stored + QLatin1Char('\''));
                lengths.push_back(int(value.size()));
            }
        }
    }
    // Replacing from the last match back keeps the recorded positions of earlier matches valid,
    // even though new texts differ in length.
    for (int i = int(replacements.size()) - 1; i >= 0; --i)
        statement->replace(replacements[i].first, lengths[i], replacements[i].second);
}

QString quote_identifier(const QString& name) {
    QString inner = name;
    // Doubling inner quotes keeps the name whole: a"b becomes "a""b".
    inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

}  // namespace korvelin
