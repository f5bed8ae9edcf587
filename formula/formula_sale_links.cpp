#include "formula/formula_sale_links.h"

namespace korvelin {

namespace {

std::function<void()>& home_opener() {
    static std::function<void()> opener;
    return opener;
}

SoilTestReturn& soil_test_return() {
    static SoilTestReturn reopen;
    return reopen;
}

}  // namespace

void set_formula_home_opener(std::function<void()> open_home) {
    home_opener() = std::move(open_home);
}

void open_formula_home() {
    if (home_opener()) home_opener()();
}

void set_soil_test_return(SoilTestReturn reopen) { soil_test_return() = std::move(reopen); }

void return_to_soil_test_window(const QString& id_card) {
    if (soil_test_return()) soil_test_return()(id_card);
}

}  // namespace korvelin
