// The labels of a loaded form show the texts put into them as they stand: a shop name saved as
// "<b>批发</b>", or a farmer's or product's name holding tags, would otherwise turn bold (or
// vanish) without its tags. A label designed with markup keeps it.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTextDocument>

#include <memory>

#include "platform/widgets/form_loader.h"
#include "support/shown_text.h"

namespace korvelin::testing {
namespace {

const QString kTagged = QStringLiteral("【<b>批发</b>】<i>复合肥</i> & <font color=red>张三</font>");

TEST(FormLabels, EveryLabelOfEveryFormShowsATextPutIntoItAsItStands) {
    int checked = 0;
    const QStringList forms = QDir(QStringLiteral(":/forms")).entryList({QStringLiteral("*.ui")}, QDir::Files);
    ASSERT_FALSE(forms.isEmpty());
    for (const QString& form : forms) {
        const std::unique_ptr<QWidget> root(load_form(form));
        EXPECT_NE(root, nullptr) << form.toStdString();
        if (!root) continue;
        for (QLabel* label : root->findChildren<QLabel*>()) {
            if (Qt::mightBeRichText(label->text())) continue;  // designed with markup (no form has one)
            SCOPED_TRACE((form.chopped(3) + QLatin1Char('/') + label->objectName()).toStdString());
            label->setText(kTagged);
            EXPECT_EQ(shown_text(*label), kTagged);
            ++checked;
        }
    }
    EXPECT_GT(checked, 50);
}

TEST(FormLabels, ALabelDesignedWithMarkupKeepsIt) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("labels.ui"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <class>labels</class>
 <widget class="QWidget" name="labels">
  <widget class="QLabel" name="designed_markup">
   <property name="text"><string>&lt;b&gt;注意&lt;/b&gt;库存</string></property>
  </widget>
  <widget class="QLabel" name="designed_rich_text">
   <property name="textFormat"><enum>Qt::RichText</enum></property>
  </widget>
  <widget class="QLabel" name="plain">
   <property name="text"><string>店名</string></property>
  </widget>
 </widget>
</ui>
)");
    file.close();
    const std::unique_ptr<QWidget> root(load_form(path));
    ASSERT_NE(root, nullptr) << last_form_error().toStdString();
    EXPECT_EQ(shown_text(*root->findChild<QLabel*>(QStringLiteral("designed_markup"))), QStringLiteral("注意库存"));
    auto* rich = root->findChild<QLabel*>(QStringLiteral("designed_rich_text"));
    rich->setText(QStringLiteral("<i>说明</i>"));
    EXPECT_EQ(shown_text(*rich), QStringLiteral("说明"));
    auto* plain = root->findChild<QLabel*>(QStringLiteral("plain"));
    plain->setText(kTagged);
    EXPECT_EQ(shown_text(*plain), kTagged);
}

}  // namespace
}  // namespace korvelin::testing
