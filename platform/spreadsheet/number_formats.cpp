/*
 * Decides whether a number format shows a date or time, either from its built-in id or by scanning
 * its format code for date and time letters.
 */
#include "platform/spreadsheet/number_formats.h"

#include <algorithm>

namespace korvelin {

// Ids outside these ranges give false; custom ones are among them.
bool builtin_format_is_date(int id) {
    return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) ||
           (id >= 50 && id <= 58);
}

bool format_code_is_date(const QString& code) {
    // Literal texts, colours and conditions say nothing about the kind of value.
    QString plain;
    bool quoted = false;
    int bracket = 0;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar ch = code[i];
        if (quoted) {
            if (ch == u'"') quoted = false;
            continue;
        }
        // A backslash, underscore or asterisk skips the character after it, and a stray ']' cannot
        // drive the bracket depth below zero.
        if (ch == u'"') quoted = true;
        else if (ch == u'\\' || ch == u'_' || ch == u'*') ++i;
        else if (ch == u'[') ++bracket;
        else if (ch == u']') bracket = std::max(0, bracket - 1);
        else if (bracket == 0) plain += ch.toLower();
    }
    if (plain == u"general") return false;
    for (QChar ch : plain)
        if (ch == u'y' || ch == u'm' || ch == u'd' || ch == u'h' || ch == u's') return true;
    return false;
}

}  // namespace korvelin
