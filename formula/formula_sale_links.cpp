/*
 * Keeps the way back to the soil test window in a function-local static set at start-up; returning
 * reports false while none is set, otherwise calls it with the ID-card number.
 */
#include "formula/formula_sale_links.h"

namespace korvelin {

namespace {

SoilTestReturn& soil_test_return() {
    static SoilTestReturn reopen;
    return reopen;
}

}  // namespace

void set_soil_test_return(SoilTestReturn reopen) { soil_test_return() = std::move(reopen); }

bool return_to_soil_test_window(const QString& id_card) {
    if (!soil_test_return()) return false;
    soil_test_return()(id_card);
    return true;
}

}  // namespace korvelin
