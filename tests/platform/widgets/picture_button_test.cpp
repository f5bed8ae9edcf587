// Picture buttons: acting on the press, keys that act, the greyed picture, no button left down.

#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QSignalSpy>
#include <QTest>

#include <memory>

#include "platform/widgets/form_loader.h"
#include "platform/widgets/picture_button.h"
#include "platform/widgets/window_manager.h"
#include "support/modal_helper.h"
#include "window_test_windows.h"

namespace korvelin::testing {
namespace {

// Tests for a picture button that can act on the press instead of the release. make_button builds
// a shown 48×48 button with a solid red picture, and each test watches its clicked signal with a
// QSignalSpy while QTest drives mouse and key input. Besides the click count, most tests check
// isDown(), so that the button is not left pressed after it acts. The tests also cover the greyed
// picture when disabled, the picture size following the button size, opening a modal window from
// the press handler, and form registration.
QIcon red_picture() {
    QPixmap pixmap(48, 48);
    pixmap.fill(Qt::red);
    return QIcon(pixmap);
}

// The button is shown before it is returned, so simulated input reaches a visible widget. The
// caller owns it, and it is destroyed at the end of each test.
std::unique_ptr<PictureButton> make_button(bool acts_on_press = true) {
    auto button = std::make_unique<PictureButton>();
    button->setIcon(red_picture());
    button->resize(48, 48);
    button->set_acts_on_press(acts_on_press);
    button->show();
    return button;
}

TEST(PictureButtonTest, ActsWhenTheLeftButtonGoesDownAndNotAgainOnRelease) {
    auto button = make_button();
    QSignalSpy clicked(button.get(), &QAbstractButton::clicked);
    QTest::mousePress(button.get(), Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 1);
    // In press mode the button must already be up again right after the press that made it act.
    EXPECT_FALSE(button->isDown());
    QTest::mouseRelease(button.get(), Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 1);
    // A right-button click never acts.
    QTest::mouseClick(button.get(), Qt::RightButton);
    EXPECT_EQ(clicked.count(), 1);
}

// With acts_on_press false it behaves like an ordinary button: nothing on the press, and one click
// on the release.
TEST(PictureButtonTest, ClickModeActsOnRelease) {
    auto button = make_button(false);
    QSignalSpy clicked(button.get(), &QAbstractButton::clicked);
    QTest::mousePress(button.get(), Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 0);
    QTest::mouseRelease(button.get(), Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 1);
}

TEST(PictureButtonTest, KeysThatAct) {
    struct Case {
        const char* name;
        bool acts_on_press;
        Qt::Key key;
        int clicks;
    };
    // In press mode Enter, Return and Space act once and a letter key does nothing. In click mode
    // Return and Space still act once.
    const Case cases[] = {
        {"Enter", true, Qt::Key_Enter, 1},        {"Return", true, Qt::Key_Return, 1},
        {"Space", true, Qt::Key_Space, 1},        {"letter", true, Qt::Key_A, 0},
        {"Return, click mode", false, Qt::Key_Return, 1},
        {"Space, click mode", false, Qt::Key_Space, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh button for each case keeps each spy's count starting from zero.
        auto button = make_button(c.acts_on_press);
        QSignalSpy clicked(button.get(), &QAbstractButton::clicked);
        QTest::keyClick(button.get(), c.key);
        EXPECT_EQ(clicked.count(), c.clicks);
        EXPECT_FALSE(button->isDown());
    }
}

TEST(PictureButtonTest, HeldKeyActsOnce) {
    auto button = make_button();
    QSignalSpy clicked(button.get(), &QAbstractButton::clicked);
    QTest::keyPress(button.get(), Qt::Key_Return);
    // The final true marks this event as an auto-repeat, like a held key produces. Sent between
    // the press and the release, it must not add a second click.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
    QCoreApplication::sendEvent(button.get(), &repeat);
    QTest::keyRelease(button.get(), Qt::Key_Return);
    EXPECT_EQ(clicked.count(), 1);
}

TEST(PictureButtonTest, DisabledButtonDoesNothingAndShowsAGreyPicture) {
    auto button = make_button();
    // The picture is captured while the button is still enabled, as the reference for the colour
    // comparison.
    const QImage enabled = button->grab().toImage();
    button->setEnabled(false);
    QSignalSpy clicked(button.get(), &QAbstractButton::clicked);
    QTest::mouseClick(button.get(), Qt::LeftButton);
    QTest::keyClick(button.get(), Qt::Key_Return);
    EXPECT_EQ(clicked.count(), 0);
    const QColor centre_on = enabled.pixelColor(enabled.width() / 2, enabled.height() / 2);
    const QImage disabled = button->grab().toImage();
    const QColor centre_off = disabled.pixelColor(disabled.width() / 2, disabled.height() / 2);
    EXPECT_EQ(centre_on, QColor(Qt::red));
    // Red is fully saturated, so a saturation under 40 (out of 255) means the centre pixel was
    // drawn greyed. On failure the colour name is printed.
    EXPECT_LT(centre_off.hsvSaturation(), 40) << centre_off.name().toStdString();
}

TEST(PictureButtonTest, PictureFollowsTheButtonSize) {
    auto button = make_button();
    button->resize(120, 40);
    // The picture takes the button's whole new size, even when the size is not square.
    EXPECT_EQ(button->iconSize(), QSize(120, 40));
}

TEST(PictureButtonTest, ModalWindowOpenedFromThePressLeavesTheButtonUp) {
    auto button = make_button();
    // Starting at true makes the test fail if the handler never runs.
    bool down_in_handler = true;
    QObject::connect(button.get(), &QAbstractButton::clicked, [&] {
        down_in_handler = button->isDown();
        open_modal<OtherProbeWindow>();
    });
    // The close must be arranged before the press, because the modal window opens inside
    // mousePress while the press is handled.
    auto modal = when_window_opens<OtherProbeWindow>([](OtherProbeWindow& w) { w.close_window(); });
    QTest::mousePress(button.get(), Qt::LeftButton);
    EXPECT_TRUE(modal->happened());
    EXPECT_FALSE(down_in_handler);
    EXPECT_FALSE(button->isDown());
    QTest::mouseRelease(button.get(), Qt::LeftButton);
    EXPECT_FALSE(button->isDown());
    // Closes any window still open so that later tests start clean.
    WindowManager::instance().close_all_windows_now();
}

TEST(PictureButtonTest, FormsCreateItByClassName) {
    // Loading a form has the side effect noted here, which is why it comes before the registration
    // checks.
    EXPECT_NE(load_form(QStringLiteral("test_window")), nullptr);  // registers the platform's classes
    EXPECT_TRUE(is_widget_class_registered(QStringLiteral("PictureButton")));
    EXPECT_TRUE(is_widget_class_registered(QStringLiteral("DialogComboBox")));
}

}  // namespace
}  // namespace korvelin::testing
