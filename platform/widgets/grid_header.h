#pragma once
// The header of a GridWidget: draws the grid's first fixed row, at the height the program gives
// it, and reports clicks on its cells instead of selecting columns.

#include <QHeaderView>

#include <functional>

namespace korvelin {

class GridHeader : public QHeaderView {
public:
    explicit GridHeader(QWidget* parent);

    // 0 leaves the height to the header's contents.
    void set_height(int height);
    int height_set() const { return height_; }
    void on_click(std::function<void(int section)> handler) { on_click_ = std::move(handler); }
    void on_right_press(std::function<void(int section, const QPoint& global)> handler) {
        on_right_press_ = std::move(handler);
    }

    QSize sizeHint() const override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    int height_ = 0;
    int pressed_section_ = -1;
    std::function<void(int)> on_click_;
    std::function<void(int, const QPoint&)> on_right_press_;
};

}  // namespace korvelin
