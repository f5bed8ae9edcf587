#pragma once
// Typing any text into a control as a person does, one key press per character. QTest::keyClicks
// knows only ASCII keys; product and category names are Chinese, prices may be full-width.
//
//   type_text(combo->lineEdit(), QStringLiteral("复合肥"));
//   QTest::keyClick(combo, Qt::Key_Return);

#include <QString>

class QWidget;

namespace korvelin::testing {

// Sends a press and a release carrying each character of text to widget.
void type_text(QWidget* widget, const QString& text);

// Selects the whole text of the focused box (Ctrl+A) and types text over it.
void retype_text(QWidget* widget, const QString& text);

}  // namespace korvelin::testing
