/*
 * Runs read_spreadsheet_file inside a child through run_in_child and sends its results back as
 * text on the child's pipe, which the parent parses into ChildSpreadsheetRead. The child writes
 * one line of space-separated numbers, then the first cell's text, then the error text. The parent
 * leaves the result at its defaults when either line break is missing or the number count is
 * wrong.
 */
#include "support/spreadsheet_child_read.h"

#include <QList>

#include <malloc.h>
#include <sys/resource.h>

#include "platform/spreadsheet/read_budget.h"
#include "platform/spreadsheet/spreadsheet_book.h"
#include "platform/spreadsheet/spreadsheet_file.h"

namespace korvelin::testing {

namespace {

// Adds user and system time of the whole process in milliseconds, summing seconds and microseconds
// separately. For example, 1 s 600000 µs plus 0 s 500000 µs gives 1000 + 1100 = 2100.
qint64 cpu_ms() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return qint64(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000;
}

}  // namespace

ChildSpreadsheetRead read_spreadsheet_in_child(const QString& path) {
    ChildSpreadsheetRead result;
    result.run = run_in_child(
        [&path](ChildPipe& out) {
            // Memory the caller freed would otherwise be reused unseen by the read.
            malloc_trim(0);
            reset_peak_resident_memory();
            // Peak growth is the peak resident size after the read minus the resident size taken
            // just before it, so memory held earlier is not counted.
            const qint64 before = resident_memory_kib("VmRSS");
            const qint64 cpu_before = cpu_ms();
            ReadBudget budget;
            SpreadsheetBook book;
            QString error;
            const bool ok = read_spreadsheet_file(path, book, error, budget);
            const qint64 peak = resident_memory_kib("VmHWM") - before;
            const qint64 cpu = cpu_ms() - cpu_before;
            const bool any = ok && !book.sheets.empty();
            // The fields come in this order: ok, peak growth, processor time, first-sheet cell
            // count, memory and work charged, the exhausting account or -1, then one spent figure
            // per account. The parser expects exactly 7 + kReadAccountCount of them.
            QByteArray numbers = QByteArray::number(ok ? 1 : 0) + ' ' + QByteArray::number(peak) + ' ' +
                                 QByteArray::number(cpu) + ' ' +
                                 QByteArray::number(any ? qint64(book.sheets[0].cells.size()) : 0) + ' ' +
                                 QByteArray::number(budget.memory_charged()) + ' ' +
                                 QByteArray::number(budget.work_charged()) + ' ' +
                                 QByteArray::number(budget.exhausted() ? int(budget.exhausted_by()) : -1);
            for (int a = 0; a < kReadAccountCount; ++a)
                numbers += ' ' + QByteArray::number(budget.spent(ReadAccount(a)));
            out.write(numbers + '\n' + (any ? cell_value_text(book.sheets[0].value(0, 0)).toUtf8() : QByteArray()) +
                      '\n' + error.toUtf8());
        },
        60, 1LL << 30);
    const QByteArray& output = result.run.output;
    const qsizetype first_end = output.indexOf('\n');
    const qsizetype second_end = first_end < 0 ? -1 : output.indexOf('\n', first_end + 1);
    if (second_end < 0) return result;
    const QList<QByteArray> numbers = output.left(first_end).split(' ');
    if (numbers.size() != 7 + kReadAccountCount) return result;
    result.ok = numbers[0] == "1";
    result.peak_growth_kib = numbers[1].toLongLong();
    result.cpu_ms = numbers[2].toLongLong();
    result.cells = numbers[3].toLongLong();
    result.memory_charged = numbers[4].toLongLong();
    result.work_charged = numbers[5].toLongLong();
    result.exhausted_by = numbers[6].toInt();
    for (int a = 0; a < kReadAccountCount; ++a) result.spent[size_t(a)] = numbers[7 + a].toLongLong();
    // The first cell is the text between the two line breaks. The error is everything after the
    // second, so it may itself contain line breaks.
    result.first_cell = QString::fromUtf8(output.mid(first_end + 1, second_end - first_end - 1));
    result.error = QString::fromUtf8(output.mid(second_end + 1));
    return result;
}

}  // namespace korvelin::testing
