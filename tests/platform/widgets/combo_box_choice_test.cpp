// Editable combo boxes take a choice from their list only: Enter on a typed text or a prompt is
// no choice and adds nothing; Enter on an item's exact text chooses it; leaving the box chooses
// nothing.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

#include "platform/widgets/combo_box_choice.h"
#include "platform/widgets/form_loader.h"
#include "support/typing.h"

namespace korvelin::testing {
namespace {

// A filter box as the windows fill it: the first item chosen, a prompt in the edit field.
void fill_like_a_filter(QComboBox* combo) {
    combo->clear();
    combo->addItems({QStringLiteral("全部肥料"), QStringLiteral("复合肥"), QStringLiteral("NPK")});
    combo->setCurrentIndex(0);
    combo->setEditText(QStringLiteral("选择肥料名称"));
}

// What Enter does in a combo box: the items it reported chosen, and how many items it has then.
void expect_enter_chooses_only_items(QComboBox* combo) {
    fill_like_a_filter(combo);
    QSignalSpy chosen(combo, &QComboBox::activated);
    QTest::keyClick(combo, Qt::Key_Return);  // on the prompt
    for (const char* typed : {"磷酸二铵", "npk", "复合"}) {
        SCOPED_TRACE(typed);
        retype_text(combo->lineEdit(), QString::fromUtf8(typed));
        QTest::keyClick(combo->lineEdit(), Qt::Key_Backspace);  // drop what the completion offered
        QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
    }
    EXPECT_EQ(chosen.count(), 0);
    EXPECT_EQ(combo->count(), 3) << "a typed text became an item";
    EXPECT_EQ(combo->currentIndex(), 0);

    retype_text(combo, QStringLiteral("复合肥"));
    QTest::keyClick(combo, Qt::Key_Return);
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen[0][0].toInt(), 1);
    EXPECT_EQ(combo->currentIndex(), 1);
    EXPECT_EQ(combo->count(), 3);
}

TEST(ComboBoxChoice, EveryEditableComboBoxOfEveryFormChoosesOnlyItsItems) {
    QStringList checked;
    const QStringList forms = QDir(QStringLiteral(":/forms")).entryList({QStringLiteral("*.ui")}, QDir::Files);
    ASSERT_FALSE(forms.isEmpty());
    for (const QString& form : forms) {
        [&] {
            const std::unique_ptr<QWidget> root(load_form(form));
            ASSERT_NE(root, nullptr) << form.toStdString();
            for (QComboBox* combo : root->findChildren<QComboBox*>()) {
                if (!combo->isEditable()) continue;
                const QString name = form.chopped(3) + QLatin1Char('/') + combo->objectName();
                SCOPED_TRACE(name.toStdString());
                checked << name;
                EXPECT_EQ(combo->insertPolicy(), QComboBox::NoInsert);
                expect_enter_chooses_only_items(combo);
            }
        }();
    }
    for (const char* expected : {"back_office_window/组合框_肥料名称", "back_office_window/组合框_操作员",
                                 "product_entry_window/组合框_品种1", "product_entry_window/组合框_品种",
                                 "login_window/组合框_用户名"})
        EXPECT_TRUE(checked.contains(QString::fromUtf8(expected))) << expected;
}

class ComboBoxChoiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* layout = new QVBoxLayout(&window);
        combo = new QComboBox(&window);
        combo->setEditable(true);
        choose_from_list_only(combo);
        next = new QLineEdit(&window);
        layout->addWidget(combo);
        layout->addWidget(next);
        fill_like_a_filter(combo);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        combo->setFocus();
    }
    QWidget window;
    QComboBox* combo = nullptr;
    QLineEdit* next = nullptr;
};

TEST_F(ComboBoxChoiceTest, LeavingTheBoxWithAnItemsTextChoosesNothing) {
    QSignalSpy chosen(combo, &QComboBox::activated);
    for (const char* typed : {"复合肥", "npk"}) {
        SCOPED_TRACE(typed);
        combo->setFocus();
        retype_text(combo, QString::fromUtf8(typed));
        QTest::keyClick(combo, Qt::Key_Tab);
        EXPECT_TRUE(next->hasFocus());
        EXPECT_EQ(combo->currentText(), QString::fromUtf8(typed)) << "the typed text stays as typed";
    }
    EXPECT_EQ(chosen.count(), 0);
    EXPECT_EQ(combo->currentIndex(), 0);
}

TEST_F(ComboBoxChoiceTest, EnterOnACompletedTextChoosesItOnce) {
    QSignalSpy chosen(combo, &QComboBox::activated);
    retype_text(combo, QStringLiteral("N"));  // completed to NPK
    EXPECT_EQ(combo->currentText(), "NPK");
    QTest::keyClick(combo, Qt::Key_Return);
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen[0][0].toInt(), 2);
}

TEST_F(ComboBoxChoiceTest, ABoxThatIsNotEditableIsLeftAsItIs) {
    QComboBox plain;
    plain.addItems({QStringLiteral("甲"), QStringLiteral("乙")});
    choose_from_list_only(&plain);
    EXPECT_FALSE(plain.isEditable());
    EXPECT_EQ(plain.insertPolicy(), QComboBox::InsertAtBottom);
}

}  // namespace
}  // namespace korvelin::testing
