#pragma once
// The in-place editors of a GridWidget: a drop-down list for drop-down cells (one that also takes
// a typed text for editable drop-down cells), a line edit for every other editable cell.

#include <QStyledItemDelegate>

#include "platform/widgets/grid_style.h"

namespace korvelin {

class GridModel;

class GridEditDelegate : public QStyledItemDelegate {
public:
    GridEditDelegate(const GridModel& model, QObject* parent);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    CellKind kind_of(const QModelIndex& index) const;
    const GridModel& model_;
};

}  // namespace korvelin
