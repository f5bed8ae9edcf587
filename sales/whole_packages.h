#pragma once
// How many whole packages a weight takes when the product is sold in whole packages only.

namespace korvelin {

// The packages of `package` kg that hold `weight` kg: every part of a package counts as a whole
// one. A remainder within 1e-7 of zero or of the package size is none: 1 kg of 0.2 kg bottles is
// 5 bottles although 0.2 has no exact binary value. Weights of 0 or less take no package; so does
// every weight when the package has no size.
double whole_packages(double weight, double package);

}  // namespace korvelin
