#include "sales/whole_packages.h"

#include <cmath>

#include "conventions/text_conventions.h"

namespace korvelin {

double whole_packages(double weight, double package) {
    if (weight <= 0 || package <= 0) return 0;
    // The quotient and the remainder must come from one division: weight / package may round up
    // to a whole number while fmod still leaves almost a whole package (1 / 0.2 gives 5 and a
    // remainder of 0.19999...), which counted one package twice.
    const double remainder = std::fmod(weight, package);
    const double full = std::round((weight - remainder) / package);
    // A remainder of about a whole package is that package; one of about nothing is none.
    if (remainder <= kTolerance) return full;
    return full + 1;
}

}  // namespace korvelin
