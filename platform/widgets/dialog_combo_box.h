#pragma once
// A combo box whose list is a dialog of the window's own (crop pictures, irrigation buttons,
// the item picker): pressing it with the left button, or with Space, Enter, F4 or Alt+Down,
// emits dialog_requested() instead of dropping a list down. The wheel and the arrow, page and
// letter keys do not change its item, so it never shows one item while the window computes with
// another. Forms name it as a custom widget:
//
//   <widget class="DialogComboBox" name="组合框1作物种类"> ...
//   <customwidget><class>DialogComboBox</class><extends>QComboBox</extends></customwidget>
//
//   auto* crop = control<DialogComboBox>(u"组合框1作物种类"_qs);
//   connect(crop, &DialogComboBox::dialog_requested, this, [this] { crop_combo_left_down(); });
//   connect(crop, &QComboBox::activated, this, [this](int) { ...item chosen... });
//
// activated() means the operator chose an item: a dialog that picks item k calls choose(k).
// Filling the list or setCurrentIndex() from the program never emits it.

#include <QComboBox>

namespace korvelin {

class DialogComboBox : public QComboBox {
    Q_OBJECT

public:
    explicit DialogComboBox(QWidget* parent = nullptr);

    // The operator's choice of item index (made in the dialog): selects it, then emits
    // activated(index) and textActivated(text). An index outside the list selects nothing
    // (current index -1) and emits nothing.
    void choose(int index);

    // Never a list: asks for the dialog instead.
    void showPopup() override;

signals:
    void dialog_requested();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
};

// Lets forms create DialogComboBox (done by the form loader before any form loads).
void register_dialog_combo_box();

}  // namespace korvelin
