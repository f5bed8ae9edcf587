#include "support/typing.h"

#include <QTest>
#include <QWidget>

namespace korvelin::testing {

void type_text(QWidget* widget, const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.unicode() < 0x80) {
            QTest::keyClick(widget, c.toLatin1());
        } else {
            // A character without a key of its own arrives as a key event that carries it, as
            // from a keyboard in full-width mode or an input method; one beyond the basic plane
            // (an emoji) is one event carrying both halves of its surrogate pair.
            const qsizetype length = c.isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, text.mid(i, length),
                                Qt::NoModifier);
            i += length - 1;
        }
    }
}

void retype_text(QWidget* widget, const QString& text) {
    QTest::keyClick(widget, Qt::Key_A, Qt::ControlModifier);
    type_text(widget, text);
}

}  // namespace korvelin::testing
