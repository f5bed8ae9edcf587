/*
 * Reads PDF files for tests by running the pdftotext and pdfinfo tools as child processes and
 * parsing what they print on standard output. It returns plain text of one page or of all pages,
 * the page count and page size pdfinfo reports, and each word with its bounding box from the -bbox
 * output. A tool that does not start or does not finish within 30 seconds yields empty text, so
 * the readers answer 0, an empty size or no words.
 */
#include "support/pdf_reader.h"

#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>

namespace korvelin::testing {

namespace {

QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000)) return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

double number_of(const QString& text) {
    bool ok = false;
    const double value = QLocale::c().toDouble(text, &ok);
    // Parsed in the C locale, so '.' is the decimal point whatever the system locale; unparsable
    // text gives 0.
    return ok ? value : 0;
}

}  // namespace

QString pdf_text(const QString& path, int page) {
    // -raw keeps the order in which the texts were drawn: columns of cells are not regrouped.
    QStringList arguments{QStringLiteral("-raw"), QStringLiteral("-enc"), QStringLiteral("UTF-8")};
    // A page of 0 or less reads every page; otherwise -f and -l both name the one page.
    if (page > 0)
        arguments << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l")
                  << QString::number(page);
    // "-" sends the text to standard output, which run() reads.
    arguments << path << QStringLiteral("-");
    // Runs of spaces and tabs become one space; line breaks stay.
    return run(QStringLiteral("pdftotext"), arguments).replace(QRegularExpression(QStringLiteral("[ \\t]+")), QStringLiteral(" "));
}

QString pdf_text_unspaced(const QString& path, int page) {
    // All whitespace goes, so "12 .5\n元" becomes "12.5元".
    return pdf_text(path, page).remove(QRegularExpression(QStringLiteral("\\s+")));
}

int pdf_page_count(const QString& path) {
    const QRegularExpression pages(QStringLiteral("Pages:\\s+(\\d+)"));
    const auto match = pages.match(run(QStringLiteral("pdfinfo"), {path}));
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

QSizeF pdf_page_size(const QString& path) {
    const QRegularExpression size(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts"));
    const auto match = size.match(run(QStringLiteral("pdfinfo"), {path}));
    if (!match.hasMatch()) return {};
    return {number_of(match.captured(1)), number_of(match.captured(2))};
}

std::vector<PdfWord> pdf_words(const QString& path) {
    const QString html = run(QStringLiteral("pdftotext"),
                             {QStringLiteral("-bbox"), QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                              path, QStringLiteral("-")});
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    std::vector<PdfWord> words;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        // Fields in capture order: the text, then xMin, yMin, xMax, yMax; a number that fails to
        // parse becomes 0.
        words.push_back({m.captured(5), number_of(m.captured(1)), number_of(m.captured(2)),
                         number_of(m.captured(3)), number_of(m.captured(4))});
    }
    return words;
}

}  // namespace korvelin::testing
