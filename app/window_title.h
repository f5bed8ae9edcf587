#pragma once
// The caption every work window shows: the product name, who is logged in and, for an
// administrator, the hint that catalogue data can be edited by double click.

#include <QString>

namespace korvelin {

inline const QString kProductName = QStringLiteral("Korvelin");

// The caption for this operator and permission (an empty operator means nobody is logged in).
QString window_title_for(const QString& current_operator, const QString& current_permission);

// Rebuilds state().shell.window_title from the session.
void build_window_title();

}  // namespace korvelin
