#include "support/typing.h"

#include <QTest>
#include <QWidget>

namespace korvelin::testing {

void type_text(QWidget* widget, const QString& text) {
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

void retype_text(QWidget* widget, const QString& text) {
    QTest::keyClick(widget, Qt::Key_A, Qt::ControlModifier);
    type_text(widget, text);
}

}  // namespace korvelin::testing
