/*
 * Chooses a whole-decade range for a set of concentrations and maps values to x within it.
 * log_axis_for builds the axis once; x_of and decades_per_label then only read it, relying on its
 * last decade being greater than its first.
 */
#include "summary/log_axis.h"

#include <algorithm>
#include <cmath>

#include "base/check.h"

namespace tolvane {

namespace {

constexpr int most_labels = 12;

bool on_log_axis(double value) { return value > 0 && std::isfinite(value); }

}  // namespace

LogAxis log_axis_for(std::span<const float> ppb, const double* threshold, double x_start, double x_end) {
    TOLVANE_CHECK(x_start < x_end);
    double low = 0;
    double high = 0;
    bool any = false;
    const auto take = [&](double value) {
        if (!on_log_axis(value)) return;
        low = any ? std::min(low, value) : value;
        high = any ? std::max(high, value) : value;
        any = true;
    };
    for (const float value : ppb) take(value);
    if (threshold != nullptr) take(*threshold);
    LogAxis axis;
    axis.x_start = x_start;
    axis.x_end = x_end;
    if (!any) {
        axis.first_decade = -3;
        axis.last_decade = 0;
        return axis;
    }
    const double low_log = std::log10(low);
    axis.first_decade = static_cast<int>(std::floor(low_log));
    // A smallest value of 1 has logarithm 0 and moves the start down to -1, while 2 (about 0.3)
    // keeps 0.
    if (static_cast<double>(axis.first_decade) == low_log) --axis.first_decade;
    // At least one decade wide, since x_of divides by the span.
    axis.last_decade = std::max(static_cast<int>(std::ceil(std::log10(high))), axis.first_decade + 1);
    return axis;
}

double x_of(const LogAxis& axis, double ppb) {
    if (std::isinf(ppb) && ppb > 0) return axis.x_end;
    if (!on_log_axis(ppb)) return axis.x_start;
    const double span = static_cast<double>(axis.last_decade - axis.first_decade);
    const double share = (std::log10(ppb) - axis.first_decade) / span;
    return axis.x_start + std::clamp(share, 0.0, 1.0) * (axis.x_end - axis.x_start);
}

int decades_per_label(const LogAxis& axis) {
    const int decades = axis.last_decade - axis.first_decade;
    // Rounds up: 12 decades give 1, 13 give 2.
    return std::max(1, (decades + most_labels - 1) / most_labels);
}

}  // namespace tolvane
