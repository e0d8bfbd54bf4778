#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace bench_support {

// The median of paired ratios or times (the upper one of an even count).
inline double median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

}  // namespace bench_support
