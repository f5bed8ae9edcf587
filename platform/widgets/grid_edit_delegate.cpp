#include "platform/widgets/grid_edit_delegate.h"

#include <QComboBox>
#include <QCompleter>

#include "platform/widgets/grid_model.h"

namespace korvelin {

GridEditDelegate::GridEditDelegate(const GridModel& model, QObject* parent)
    : QStyledItemDelegate(parent), model_(model) {}

CellKind GridEditDelegate::kind_of(const QModelIndex& index) const {
    return model_.effective_kind(model_.to_grid_row(index.row()), index.column());
}

QWidget* GridEditDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const {
    const CellKind kind = kind_of(index);
    if (kind != CellKind::DropDown && kind != CellKind::EditableDropDown)
        return QStyledItemDelegate::createEditor(parent, option, index);
    auto* combo = new QComboBox(parent);
    if (kind == CellKind::EditableDropDown) {
        // The typed text is the cell's new value: it is not added to the list, and no item that
        // matches it only in letter case takes its place (Enter, Tab and leaving the cell all take
        // the edit text). The forms' rule that Enter chooses only a listed item
        // (combo_box_choice.h) is not for this box.
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        if (QCompleter* completer = combo->completer()) completer->setCaseSensitivity(Qt::CaseSensitive);
    }
    combo->addItems(model_.choices(index.column()));
    // Choosing an item is the whole edit; waiting for the focus to leave would surprise the user.
    auto* self = const_cast<GridEditDelegate*>(this);
    QObject::connect(combo, &QComboBox::activated, self, [self, combo](int) {
        emit self->commitData(combo);
        emit self->closeEditor(combo);
    });
    return combo;
}

void GridEditDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    auto* combo = qobject_cast<QComboBox*>(editor);
    if (!combo) {
        QStyledItemDelegate::setEditorData(editor, index);
        return;
    }
    const QString current = index.data(Qt::EditRole).toString();
    int at = combo->findText(current);
    if (at < 0) {
        // A text that is not among the choices stays choosable, so that opening the list and
        // leaving it loses nothing.
        combo->insertItem(0, current);
        at = 0;
    }
    combo->setCurrentIndex(at);
}

void GridEditDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        // An editable list left empty (or blank) chooses nothing: the cell keeps its text.
        if (combo->isEditable() && combo->currentText().trimmed().isEmpty()) return;
        model->setData(index, combo->currentText(), Qt::EditRole);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

}  // namespace korvelin
