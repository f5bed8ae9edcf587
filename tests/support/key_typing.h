#pragma once
// Typing into a control key by key, also characters no key of the test keyboard has (full-width
// digits, Chinese): QTest::keyClicks knows ASCII only.
//
//   type_text(price_box, QStringLiteral("３.２"));

#include <QString>

class QWidget;

namespace korvelin::testing {

// One key press per character, each carrying the character as its text, at the control's
// cursor (select the old text first to type over it).
void type_text(QWidget* widget, const QString& text);

}  // namespace korvelin::testing
