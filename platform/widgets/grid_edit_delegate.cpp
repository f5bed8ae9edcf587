#include "platform/widgets/grid_edit_delegate.h"

#include <QComboBox>

#include "platform/widgets/grid_model.h"

namespace korvelin {

GridEditDelegate::GridEditDelegate(const GridModel& model, QObject* parent)
    : QStyledItemDelegate(parent), model_(model) {}

bool GridEditDelegate::is_drop_down(const QModelIndex& index) const {
    return model_.effective_kind(model_.to_grid_row(index.row()), index.column()) == CellKind::DropDown;
}

QWidget* GridEditDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const {
    if (!is_drop_down(index)) return QStyledItemDelegate::createEditor(parent, option, index);
    auto* combo = new QComboBox(parent);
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
        model->setData(index, combo->currentText(), Qt::EditRole);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

}  // namespace korvelin
