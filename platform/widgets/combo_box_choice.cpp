#include "platform/widgets/combo_box_choice.h"

#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>

namespace korvelin {

void choose_from_list_only(QComboBox* combo) {
    QLineEdit* edit = combo->lineEdit();
    if (!edit) return;
    combo->setInsertPolicy(QComboBox::NoInsert);
    // Qt's combo box chooses a matching item when the edit finishes, on Enter and on the loss of
    // the focus alike; only Enter chooses here, below.
    QObject::disconnect(edit, &QLineEdit::editingFinished, combo, nullptr);
    // The completion offers only items whose text begins exactly as typed, letter case included.
    if (QCompleter* completer = combo->completer()) completer->setCaseSensitivity(Qt::CaseSensitive);
    QObject::connect(edit, &QLineEdit::returnPressed, combo, [combo, edit] {
        const int index = combo->findText(edit->text(), Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (index < 0) return;
        combo->setCurrentIndex(index);
        emit combo->activated(index);
        emit combo->textActivated(combo->itemText(index));
    });
}

}  // namespace korvelin
