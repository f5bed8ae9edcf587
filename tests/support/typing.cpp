#include "support/typing.h"

#include <QTest>
#include <QWidget>

namespace korvelin::testing {

void type_text(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            QTest::keyClick(widget, c.toLatin1());
        } else {
            // A character without a key of its own arrives as a key event that carries it, as
            // from a keyboard in full-width mode or an input method.
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
}

void retype_text(QWidget* widget, const QString& text) {
    QTest::keyClick(widget, Qt::Key_A, Qt::ControlModifier);
    type_text(widget, text);
}

}  // namespace korvelin::testing
