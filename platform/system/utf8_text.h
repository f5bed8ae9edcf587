#pragma once
// A text as the UTF-8 std::string the grid keeps in its cells. QString::toStdString goes through
// a QByteArray, two allocations and copies per text; a list of 100 000 rows converts well over a
// million texts per fill, nearly all short ASCII ones (numbers, dates, ids), which here are
// copied straight into the string's own buffer.

#include <QStringView>

#include <string>

namespace korvelin {

// The same bytes as text.toStdString().
std::string utf8_text(QStringView text);

}  // namespace korvelin
