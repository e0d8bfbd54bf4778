#pragma once

#include <span>

namespace tolvane {

// A horizontal logarithmic ppb axis: whole decades from 10^first_decade at
// x_start to 10^last_decade at x_end.
struct LogAxis {
    int first_decade = -1;
    int last_decade = 0;
    double x_start = 0.0;
    double x_end = 1.0;
};

// The axis that holds every positive finite value of `ppb` (and the
// threshold, when given, the same way), with x from x_start to x_end. It
// starts a decade below a smallest value that is itself a power of ten, so
// that every positive value gets a bar of some length; values that have no
// place on it (zero, negative, infinite, NaN) are left out of the range.
// With no positive finite value at all it spans 0.001 to 1 ppb.
LogAxis log_axis_for(std::span<const float> ppb, const double* threshold, double x_start, double x_end);

// Where a concentration sits on the axis: log-linear between the ends,
// clamped to them; zero, a negative value and a NaN at x_start (the log
// axis has no place for them), infinity at x_end.
double x_of(const LogAxis& axis, double ppb);

// Every how many decades a tick is labelled, so that at most about a dozen
// labels share the axis.
int decades_per_label(const LogAxis& axis);

}  // namespace tolvane
