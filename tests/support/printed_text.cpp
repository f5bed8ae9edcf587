/*
 * Queues the PDF path as the next preview answer and clicks the button, so the scripted preview
 * prints there, then reads the text back before the temporary folder is removed on return.
 */
#include "support/printed_text.h"

#include <QAbstractButton>
#include <QTemporaryDir>
#include <QTest>

#include "support/pdf_reader.h"
#include "support/scripted_responder.h"

namespace korvelin::testing {

QString text_printed_by(QAbstractButton* button, ScriptedResponder& dialogs) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("printed.pdf"));
    dialogs.answer_preview(pdf);
    QTest::mouseClick(button, Qt::LeftButton);
    return pdf_text_unspaced(pdf);
}

}  // namespace korvelin::testing
