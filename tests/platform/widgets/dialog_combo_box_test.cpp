// Combo boxes that open a dialog: what asks for the dialog, what cannot change the item, and
// which changes count as the operator's choice.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <memory>

#include "platform/widgets/dialog_combo_box.h"

namespace korvelin::testing {
namespace {

// Builds a shown, focused combo with three items and index 1 current. Every test that uses it
// checks that index 1 is still current, so any unwanted change of item shows up as a different
// index.
std::unique_ptr<DialogComboBox> make_combo() {
    auto combo = std::make_unique<DialogComboBox>();
    combo->addItems({QStringLiteral("请选择"), QStringLiteral("滴灌"), QStringLiteral("漫灌(沟、畦灌)")});
    combo->setCurrentIndex(1);
    combo->resize(160, 28);
    combo->show();
    combo->setFocus();
    return combo;
}

// A left press and release must emit dialog_requested exactly once and leave the item list view
// hidden. The right click afterwards must neither ask again nor move the item away from index 1.
TEST(DialogComboBoxTest, LeftPressAsksForTheDialogInsteadOfAList) {
    auto combo = make_combo();
    QSignalSpy requested(combo.get(), &DialogComboBox::dialog_requested);
    QTest::mousePress(combo.get(), Qt::LeftButton);
    QTest::mouseRelease(combo.get(), Qt::LeftButton);
    EXPECT_EQ(requested.count(), 1);
    EXPECT_FALSE(combo->view()->isVisible());
    QTest::mouseClick(combo.get(), Qt::RightButton);
    EXPECT_EQ(requested.count(), 1);
    EXPECT_EQ(combo->currentIndex(), 1);
}

TEST(DialogComboBoxTest, KeysAskForTheDialogOrLeaveTheItemAlone) {
    struct Case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int requests;
    };
    // The first five keys must each ask for the dialog once. The navigation and letter keys, which
    // in a plain combo box could move the current item, must ask for nothing.
    const Case cases[] = {
        {"Space", Qt::Key_Space, Qt::NoModifier, 1},
        {"Return", Qt::Key_Return, Qt::NoModifier, 1},
        {"Enter", Qt::Key_Enter, Qt::KeypadModifier, 1},
        {"F4", Qt::Key_F4, Qt::NoModifier, 1},
        {"Alt+Down", Qt::Key_Down, Qt::AltModifier, 1},
        {"Down", Qt::Key_Down, Qt::NoModifier, 0},
        {"Up", Qt::Key_Up, Qt::NoModifier, 0},
        {"PageDown", Qt::Key_PageDown, Qt::NoModifier, 0},
        {"Home", Qt::Key_Home, Qt::NoModifier, 0},
        {"End", Qt::Key_End, Qt::NoModifier, 0},
        {"letter", Qt::Key_M, Qt::NoModifier, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh combo and fresh spies for each case, so that a request or index change from one
        // key cannot be counted in the next.
        auto combo = make_combo();
        QSignalSpy requested(combo.get(), &DialogComboBox::dialog_requested);
        QSignalSpy activated(combo.get(), &QComboBox::activated);
        QTest::keyClick(combo.get(), c.key, c.modifiers);
        EXPECT_EQ(requested.count(), c.requests);
        EXPECT_EQ(combo->currentIndex(), 1);
        // activated is what counts as the operator's choice, so no key may emit it, not even one
        // that asks for the dialog.
        EXPECT_EQ(activated.count(), 0);
        EXPECT_FALSE(combo->view()->isVisible());
    }
}

TEST(DialogComboBoxTest, WheelLeavesTheItemAlone) {
    auto combo = make_combo();
    // Deltas of one notch up, one notch down and two notches down, at 120 per notch; after each,
    // index 1 must still be current.
    for (int delta : {120, -120, -240}) {
        SCOPED_TRACE(delta);
        const QPointF centre(combo->width() / 2.0, combo->height() / 2.0);
        // The wheel event is built by hand at the widget's centre and delivered synchronously with
        // sendEvent, so the check that follows sees its effect at once.
        QWheelEvent wheel(centre, combo->mapToGlobal(centre), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(combo.get(), &wheel);
        EXPECT_EQ(combo->currentIndex(), 1);
    }
}

// Uses a bare combo instead of make_combo, so that the spies also watch the filling and
// setCurrentIndex. Neither of these may emit activated.
TEST(DialogComboBoxTest, OnlyChooseCountsAsTheOperatorsChoice) {
    auto combo = std::make_unique<DialogComboBox>();
    QSignalSpy activated(combo.get(), &QComboBox::activated);
    QSignalSpy text_activated(combo.get(), &QComboBox::textActivated);
    combo->addItems({QStringLiteral("棉花(籽棉)"), QStringLiteral("小麦")});  // filling selects item 0
    combo->setCurrentIndex(1);
    EXPECT_EQ(activated.count(), 0);

    // choose(0) must move to item 0 and emit activated and textActivated once each, carrying the
    // index 0 and that item's text.
    combo->choose(0);
    EXPECT_EQ(combo->currentIndex(), 0);
    ASSERT_EQ(activated.count(), 1);
    EXPECT_EQ(activated.at(0).at(0).toInt(), 0);
    ASSERT_EQ(text_activated.count(), 1);
    EXPECT_EQ(text_activated.at(0).at(0).toString(), QStringLiteral("棉花(籽棉)"));

    combo->choose(5);  // beyond the list: nothing chosen
    // With index 5 in a two-item list, the current index becomes -1 and no further activated is
    // emitted.
    EXPECT_EQ(combo->currentIndex(), -1);
    EXPECT_EQ(activated.count(), 1);
}

// A call to showPopup from code goes the same way as a click: it emits one request and no list
// appears.
TEST(DialogComboBoxTest, ShowPopupFromTheProgramAlsoAsksForTheDialog) {
    auto combo = make_combo();
    QSignalSpy requested(combo.get(), &DialogComboBox::dialog_requested);
    combo->showPopup();
    EXPECT_EQ(requested.count(), 1);
    EXPECT_FALSE(combo->view()->isVisible());
}

}  // namespace
}  // namespace korvelin::testing
