#pragma once
// Reads back what a test printed into a PDF, through poppler's command-line tools.
//
//   EXPECT_TRUE(pdf_text(path).contains("合计"));          // blanks collapsed to one
//   EXPECT_EQ(pdf_page_count(path), 3);
//   for (const PdfWord& w : pdf_words(path)) ...            // positions in points

#include <QSizeF>
#include <QString>

#include <vector>

namespace korvelin::testing {

// The text of the PDF (page 0: every page), every run of blanks made one blank.
QString pdf_text(const QString& path, int page = 0);
// The same without any blank or line break: pdftotext breaks a page into blocks and drops the
// blanks between Chinese and other characters, so compare texts this way.
QString pdf_text_unspaced(const QString& path, int page = 0);
int pdf_page_count(const QString& path);
// The size of page 1 in points.
QSizeF pdf_page_size(const QString& path);

struct PdfWord {
    QString text;
    double x_min, y_min, x_max, y_max;  // points from the page's top left corner
};
std::vector<PdfWord> pdf_words(const QString& path);

}  // namespace korvelin::testing
