#pragma once
// A button that is only a picture (the picture fills the button and follows it when the control
// scaler resizes it). Forms name it as a custom widget:
//
//   <widget class="PictureButton" name="图形按钮17计算"> ... <property name="icon"> ...
//   <customwidget><class>PictureButton</class><extends>QToolButton</extends></customwidget>
//
//   connect(control<PictureButton>(u"图形按钮17计算"_qs), &PictureButton::clicked, ...);
//
// By default it acts as soon as the left button goes down, and Enter, Return and Space act at
// once too; clicked() is emitted then, with the button already up again, so a notice or another
// window opened by the handler never leaves it drawn pressed. With actsOnPress false it is an
// ordinary button that acts on release (Enter and Return still act).
//
// While disabled it shows its greyed picture: the form's disabled picture when it names one,
// otherwise a grey version of the normal one.

#include <QToolButton>

namespace korvelin {

class PictureButton : public QToolButton {
    Q_OBJECT
    Q_PROPERTY(bool actsOnPress READ acts_on_press WRITE set_acts_on_press)

public:
    explicit PictureButton(QWidget* parent = nullptr);

    bool acts_on_press() const { return acts_on_press_; }
    void set_acts_on_press(bool on) { acts_on_press_ = on; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool acts_on_press_ = true;
};

// Lets forms create PictureButton (done by the form loader before any form loads).
void register_picture_button();

}  // namespace korvelin
