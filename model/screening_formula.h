#pragma once

// The regression itself, written once over its two transcendental functions,
// so that the program (with the model's correctly rounded ones) and the tests
// and benchmarks (with the C library's, as a reference) run the same steps.

#include "model/screening.h"

namespace tolvane {
namespace screening_constants {

// The regression's constants are 32-bit floats; widening keeps their exact
// single-precision values (0.61f is 0.6100000143051147, not 0.61).
inline constexpr double koc_offset = 5.0f;
inline constexpr double lower_half_life_break = 6.0f;
inline constexpr double upper_half_life_break = 1500.0f;
inline constexpr double log_ceiling = 4.0f;
inline constexpr double log_upper_break = 3.1760912f;  // log10(1500), not log10(1495)
inline constexpr double slope = 0.61f;
inline constexpr double intercept = 2.241f;
inline constexpr double fixed_factor_above_limit = 0.006f;  // ppb per lb/acre/yr

}  // namespace screening_constants

// log10(double) and power_of_ten(double) = 10^y are the only functions used.
template <typename Log10, typename PowerOfTen>
ScreeningResult screening_with(const ScreeningInputs& in, Log10 log10, PowerOfTen power_of_ten) {
    using namespace screening_constants;
    ScreeningResult out;
    const float k = static_cast<float>(log10(static_cast<double>(in.koc) + koc_offset));

    const double h = in.half_life;
    if (h < lower_half_life_break) {
        out.leaching_index = static_cast<float>(log10(h / lower_half_life_break) * k);
    } else if (h <= upper_half_life_break) {
        out.leaching_index = static_cast<float>(log10(h - koc_offset) * (log_ceiling - k));
    } else {
        out.leaching_index = static_cast<float>((log_ceiling - k) * log_upper_break);
    }

    // Never rounded to 32 bits: the factor multiplies the stored total use in double.
    double concentration_factor = power_of_ten(slope * static_cast<double>(out.leaching_index) - intercept);
    out.koc_out_of_range = in.koc > koc_regression_limit;
    if (out.koc_out_of_range) {
        concentration_factor = fixed_factor_above_limit;
    }

    out.total_use =
        static_cast<float>(static_cast<double>(in.application_rate) * static_cast<double>(in.applications));
    out.concentration = static_cast<float>(concentration_factor * static_cast<double>(out.total_use));
    return out;
}

}  // namespace tolvane
