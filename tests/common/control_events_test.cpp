// Item chosen, text put by the program, GBK byte limits.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include "common/control_events.h"

namespace korvelin::testing {
namespace {

TEST(ControlEvents, ItemChosenIsTheOperatorsChoiceOnly) {
    QComboBox combo;
    QList<int> chosen;
    QObject context;
    on_item_chosen(&combo, &context, [&](int index) { chosen.append(index); });
    combo.addItems({QStringLiteral("小麦"), QStringLiteral("玉米"), QStringLiteral("水稻")});
    combo.setCurrentIndex(2);
    EXPECT_TRUE(chosen.isEmpty()) << "filling and setting from the program chooses nothing";
    combo.show();
    combo.setFocus();
    QTest::keyClick(&combo, Qt::Key_Up);
    EXPECT_EQ(chosen, QList<int>{1});
}

TEST(ControlEvents, PuttingATextRaisesTextChangedOnceEvenWhenUnchanged) {
    QLineEdit box;
    QSignalSpy spy(&box, &QLineEdit::textChanged);
    for (const char* text : {"12.5", "12.5", ""}) {
        SCOPED_TRACE(text);
        [&] {
            spy.clear();
            put_text(&box, QString::fromUtf8(text));
            ASSERT_EQ(spy.count(), 1);
            EXPECT_EQ(spy.at(0).at(0).toString(), QString::fromUtf8(text));
            EXPECT_EQ(box.text(), QString::fromUtf8(text));
        }();
    }
    QComboBox combo;
    combo.setEditable(true);
    QSignalSpy edit_spy(&combo, &QComboBox::editTextChanged);
    put_text(&combo, QStringLiteral("尿素"));
    put_text(&combo, QStringLiteral("尿素"));
    EXPECT_EQ(edit_spy.count(), 2);
}

TEST(ControlEvents, TextLimitCountsGbkBytes) {
    EXPECT_EQ(gbk_byte_length(QStringLiteral("张三abc")), 7u);
    QLineEdit box;
    limit_gbk_bytes(&box, 18);
    // Typed one by one (insert validates as typing does): nine Chinese characters are 18 bytes,
    // the limit; a tenth is refused, as is one more digit.
    for (QChar c : QStringLiteral("一二三四五六七八九十")) box.insert(QString(c));
    EXPECT_EQ(box.text(), QStringLiteral("一二三四五六七八九"));
    box.insert(QStringLiteral("1"));
    EXPECT_EQ(box.text(), QStringLiteral("一二三四五六七八九"));
    box.clear();
    box.show();
    box.setFocus();
    QTest::keyClicks(&box, "1234567890123456789");
    EXPECT_EQ(box.text(), QStringLiteral("123456789012345678"));
    // A pasted text too long as a whole is refused whole; the box keeps what it had.
    box.clear();
    box.insert(QStringLiteral("农"));
    box.insert(QStringLiteral("一二三四五六七八九"));
    EXPECT_EQ(box.text(), QStringLiteral("农"));
}

}  // namespace
}  // namespace korvelin::testing
