#pragma once
// How the selection window's back button reaches the soil test window, which lives beside it in
// the formula sale but is wired at start-up (the way home is common/home_window.h).
//
//   set_soil_test_return([](const QString& id_card) { ...open, search, compute... });  // start-up
//   return_to_soil_test_window(id_card);

#include <QString>

#include <functional>

namespace korvelin {

// Opens the soil test window, searches the farmer with this ID-card number and computes the
// need again, as the operator's two presses would. False when no way back was set.
using SoilTestReturn = std::function<void(const QString& id_card)>;
void set_soil_test_return(SoilTestReturn reopen);
bool return_to_soil_test_window(const QString& id_card);

}  // namespace korvelin
