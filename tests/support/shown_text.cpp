#include "support/shown_text.h"

#include <QAccessible>
#include <QLabel>

namespace korvelin::testing {

QString shown_text(const QLabel& label) {
    // Qt's own accessible label resolves the text format exactly as the label draws its text.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(const_cast<QLabel*>(&label));
    return accessible ? accessible->text(QAccessible::Name) : QString();
}

}  // namespace korvelin::testing
