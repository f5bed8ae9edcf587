// No spreadsheet file takes the program down: thousands of damaged copies of small valid files
// of each format the import accepts are read, and each must give either a book or a refusal
// with a reason. The copies are read in a child process, so that a crash or a hang fails the
// test naming the copy that did it instead of ending the test run.

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <ostream>
#include <vector>

#include "support/child_process.h"
#include "platform/spreadsheet/spreadsheet_book.h"
#include "platform/spreadsheet/spreadsheet_file.h"
#include "platform/system/chinese_texts.h"
#include "spreadsheet_mutator.h"
#include "support/soil_spreadsheet.h"

namespace korvelin::testing {
namespace {

constexpr quint32 kSeed = 20261212;
constexpr int kMutantsPerFormat = 2000;
constexpr unsigned kSecondsPerFormat = 60;

struct FormatFixtures {
    const char* format;
    std::vector<const char*> files;
};

// Names the case by its format in test names and messages.
void PrintTo(const FormatFixtures& fixtures, std::ostream* out) { *out << fixtures.format; }

class SpreadsheetMutants : public ::testing::TestWithParam<FormatFixtures> {};

TEST_P(SpreadsheetMutants, EveryDamagedCopyIsReadOrRefusedWithAReason) {
    const FormatFixtures& fixtures = GetParam();
    std::vector<QByteArray> originals;
    for (const char* name : fixtures.files) {
        QFile file(spreadsheet_fixture(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        originals.push_back(file.readAll());
    }
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("副本.") + QString::fromLatin1(fixtures.format));
    const int per_file = kMutantsPerFormat / int(originals.size());

    const ChildRun run = run_in_child(
        [&](ChildPipe& out) {
            // As in the program: Qt's own reasons (the XML reader's) come in Chinese.
            install_chinese_translation();
            // The operator reads the reason: no library's English may reach it. Names quoted from
            // the file itself (“...”) and the word Excel may stand in a Chinese reason.
            const QRegularExpression quoted(QStringLiteral("“[^”]*”"));
            const QRegularExpression english(QStringLiteral("[A-Za-z]{4,}"));
            int reads = 0, refusals = 0;
            for (size_t f = 0; f < originals.size(); ++f) {
                SpreadsheetMutator mutator(originals[f], kSeed + quint32(f));
                for (int i = 0; i < per_file; ++i) {
                    QString what;
                    const QByteArray bytes = mutator.next(what);
                    const QByteArray name = QByteArray(fixtures.files[f]) + " #" + QByteArray::number(i) +
                                            " (" + what.toUtf8() + ")";
                    out.write("at " + name + '\n');
                    QFile file(path);
                    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
                        out.write("unwritten " + name + '\n');
                        return;
                    }
                    file.close();
                    SpreadsheetBook book;
                    QString error;
                    if (read_spreadsheet_file(path, book, error)) ++reads;
                    else if (error.isEmpty()) out.write("silent " + name + '\n');
                    else if (QString(error).remove(quoted).remove(QStringLiteral("Excel")).contains(english)) out.write("english " + name + ": " + error.toUtf8() + '\n');
                    else ++refusals;
                }
            }
            out.write("done " + QByteArray::number(reads) + ' ' + QByteArray::number(refusals) + '\n');
        },
        kSecondsPerFormat);

    QByteArray last, done;
    for (const QByteArray& line : run.output.split('\n')) {
        if (line.startsWith("at ")) last = line.mid(3);
        else if (line.startsWith("done ")) done = line.mid(5);
        else if (!line.isEmpty()) ADD_FAILURE() << line.toStdString();
    }
    ASSERT_TRUE(run.exited) << run.ending().toStdString() << " reading " << last.toStdString();
    ASSERT_FALSE(done.isEmpty());
    // Both outcomes must occur, or the damage never reached the readers.
    const QList<QByteArray> counts = done.split(' ');
    const int reads = counts.value(0).toInt(), refusals = counts.value(1).toInt();
    EXPECT_GT(reads, 0);
    EXPECT_GT(refusals, 0);
    RecordProperty("reads", reads);
    RecordProperty("refusals", refusals);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, SpreadsheetMutants,
    ::testing::Values(FormatFixtures{"xlsx", {"office_style.xlsx", "openpyxl_inline.xlsx"}},
                      FormatFixtures{"ods", {"libreoffice.ods"}}, FormatFixtures{"xls", {"xlwt.xls"}}),
    [](const ::testing::TestParamInfo<FormatFixtures>& info) { return std::string(info.param.format); });

}  // namespace
}  // namespace korvelin::testing
