#pragma once
// What a print button prints, read back: presses the button (one that opens a print preview) as
// the operator does, lets the scripted preview print into a PDF and gives back the printed text
// without blanks (see pdf_text_unspaced).
//
//   ScriptedResponder dialogs;
//   const QString text = text_printed_by(window->control<QPushButton>(u"按钮_打印"_qs), dialogs);

#include <QString>

class QAbstractButton;

namespace korvelin::testing {

class ScriptedResponder;

QString text_printed_by(QAbstractButton* button, ScriptedResponder& dialogs);

}  // namespace korvelin::testing
