#pragma once
// How the formula sale's windows reach windows that live above them in the program (the main
// window, the soil test window): through openers the start-up sets, so these windows do not
// depend on the application layer.
//
//   set_formula_home_opener([] { open_main_window(); });                    // start-up
//   set_soil_test_return([](const QString& id_card) { ...open, search, compute... });
//   open_formula_home();                                                  // a way home

#include <QString>

#include <functional>

namespace korvelin {

void set_formula_home_opener(std::function<void()> open_home);
// Opens the main window (not modal); nothing when no opener was set.
void open_formula_home();

// Opens the soil test window, searches the farmer with this ID-card number and computes the
// need again, as the operator's two presses would.
using SoilTestReturn = std::function<void(const QString& id_card)>;
void set_soil_test_return(SoilTestReturn reopen);
void return_to_soil_test_window(const QString& id_card);

}  // namespace korvelin
