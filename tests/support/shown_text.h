#pragma once
// The text a label shows, as a screen reader reads it out: a text the label takes for markup comes
// out without its tags ("<b>批发</b>" shown bold reads "批发"), one it shows as it stands comes out
// whole.
//
//   EXPECT_EQ(shown_text(*w.control<QLabel>(u"透明标签_销售店"_qs)), "【<b>批发</b>】");

#include <QString>

class QLabel;

namespace korvelin::testing {

QString shown_text(const QLabel& label);

}  // namespace korvelin::testing
