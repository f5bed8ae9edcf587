// Counting whole packages for a weight, on package sizes that have no exact binary value.

#include <gtest/gtest.h>

#include <string>

#include "conventions/text_conventions.h"
#include "sales/whole_packages.h"

namespace korvelin {
namespace {

// The weight as the operator types it: hundredths written out in decimal, read as the dialog reads.
double typed(long hundredths) {
    std::string text = std::to_string(hundredths / 100) + "." + std::to_string(hundredths % 100 / 10) +
                       std::to_string(hundredths % 10);
    return text_to_number(text);
}

TEST(WholePackages, ExactMultiplesCountExactlyAndTrueRemaindersAddOne) {
    // Package sizes in hundredths of a kg.
    for (long package : {10L, 20L, 30L, 40L, 60L, 80L, 120L, 25L, 50L, 70L, 150L, 250L, 4000L}) {
        const double size = typed(package);
        for (long k = 1; k <= 100; ++k) {
            SCOPED_TRACE("package " + std::to_string(package) + "/100 kg, " + std::to_string(k) + " packages");
            EXPECT_EQ(whole_packages(typed(k * package), size), k);
            // One hundredth of a kg more starts another package; one less still fills k.
            EXPECT_EQ(whole_packages(typed(k * package + 1), size), k + 1);
            EXPECT_EQ(whole_packages(typed(k * package - 1), size), k);
        }
    }
}

TEST(WholePackages, TinyRemaindersAndNoWeightOrNoPackage) {
    const struct {
        double weight, package, packages;
    } cases[] = {
        {1.00000001, 0.2, 5},   // within 1e-7 over a multiple: no remainder
        {0.99999999, 0.2, 5},   // within 1e-7 under one
        {1.000001, 0.2, 6},     // a true remainder, however small
        {50, 40, 2},
        {80, 40, 2},
        {0, 0.2, 0},
        {-1, 0.2, 0},
        {1, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.weight) + " kg of " + std::to_string(c.package));
        EXPECT_EQ(whole_packages(c.weight, c.package), c.packages);
    }
}

}  // namespace
}  // namespace korvelin
