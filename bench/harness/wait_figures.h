#pragma once
// The figures of an operator's wait over several timed runs of one action: the median and the
// 95th percentile (nearest rank), which a few slow runs move and the mean hides.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace korvelin::bench {

// The value at fraction q (0..1] of the sorted samples, by nearest rank; 0 for no samples.
inline double sample_quantile(std::vector<double> samples, double q) {
    if (samples.empty()) return 0;
    std::sort(samples.begin(), samples.end());
    const auto rank = static_cast<std::size_t>(std::ceil(q * static_cast<double>(samples.size())));
    return samples[std::clamp<std::size_t>(rank, 1, samples.size()) - 1];
}

}  // namespace korvelin::bench
