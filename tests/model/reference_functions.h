#pragma once

// Independent references for the model's log10 and 10^y: MPFR, correctly
// rounded, and a cheap long double screen that hands the close calls to MPFR.

#include <cstdint>

#include "model/double_double.h"
#include "model/exp10.h"

namespace tolvane {

// Correctly rounded to nearest by MPFR (10^y with IEEE gradual underflow).
double mpfr_log10(double x);
double mpfr_exp10(double y);

// |v - log10(x)| / log10(x) and |v - 10^y| / 10^y, from 300-bit MPFR.
double relative_error_of_log10(DoubleDouble v, double x);
double relative_error_of_exp10(ScaledDoubleDouble v, double y);

// How far the exact log10(x) / 10^y lies from the nearest point halfway
// between two doubles, in units of the last place (0 to 0.5).
double log10_distance_from_halfway(double x);
double exp10_distance_from_halfway(double y);

// Whether `ours` is the correct rounding of f(argument). The long double
// value `screen` (within 2^-58 relative of f) settles almost every argument;
// those whose screen lies too close to a halfway point go to `exact`.
struct RoundingCheck {
    std::uint64_t checked = 0;
    std::uint64_t sent_to_mpfr = 0;
    bool check(double ours, long double screen, double argument, double (*exact)(double));
};

}  // namespace tolvane
