#include "platform/widgets/grid_header.h"

#include <QMouseEvent>

namespace korvelin {

GridHeader::GridHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
    setSectionsClickable(false);
    setHighlightSections(false);
}

void GridHeader::set_height(int height) {
    height_ = std::max(height, 0);
    updateGeometry();
}

QSize GridHeader::sizeHint() const {
    QSize size = QHeaderView::sizeHint();
    if (height_ > 0) size.setHeight(height_);
    return size;
}

// The title row is not a column selector: the press is only remembered, and a release over the
// same cell is the click the windows handle.
void GridHeader::mousePressEvent(QMouseEvent* event) {
    const int section = logicalIndexAt(event->position().toPoint());
    pressed_section_ = event->button() == Qt::LeftButton ? section : -1;
    event->accept();
    if (event->button() == Qt::RightButton && on_right_press_)
        on_right_press_(section, event->globalPosition().toPoint());
}

void GridHeader::mouseReleaseEvent(QMouseEvent* event) {
    const int section = logicalIndexAt(event->position().toPoint());
    const bool click = event->button() == Qt::LeftButton && section >= 0 && section == pressed_section_;
    pressed_section_ = -1;
    event->accept();
    if (click && on_click_) on_click_(section);
}

void GridHeader::mouseMoveEvent(QMouseEvent* event) { event->accept(); }

void GridHeader::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

}  // namespace korvelin
