#include "model/screening.h"

#include <cmath>

namespace tolvane {
namespace {

// The regression's constants are 32-bit floats; widening keeps their exact
// single-precision values (0.61f is 0.6100000143051147, not 0.61).
constexpr double koc_offset = 5.0f;
constexpr double lower_half_life_break = 6.0f;
constexpr double upper_half_life_break = 1500.0f;
constexpr double log_ceiling = 4.0f;
constexpr double log_upper_break = 3.1760912f;  // log10(1500), not log10(1495)
constexpr double slope = 0.61f;
constexpr double intercept = 2.241f;
constexpr double power_base = 10.0f;
constexpr double fixed_factor_above_limit = 0.006f;  // ppb per lb/acre/yr

float leaching_index(double half_life, double k) {
    if (half_life < lower_half_life_break) {
        return static_cast<float>(std::log10(half_life / lower_half_life_break) * k);
    }
    if (half_life <= upper_half_life_break) {
        return static_cast<float>(std::log10(half_life - koc_offset) * (log_ceiling - k));
    }
    return static_cast<float>((log_ceiling - k) * log_upper_break);
}

}  // namespace

bool koc_has_model_answer(float koc) {
    return static_cast<double>(koc) + koc_offset > 0.0;
}

ScreeningResult compute_screening(const ScreeningInputs& in) {
    ScreeningResult out;
    const float k = static_cast<float>(std::log10(static_cast<double>(in.koc) + koc_offset));
    out.leaching_index = leaching_index(in.half_life, k);

    // Never rounded to 32 bits: the factor multiplies the stored total use in double.
    double concentration_factor =
        std::pow(power_base, slope * static_cast<double>(out.leaching_index) - intercept);
    out.koc_out_of_range = in.koc > koc_regression_limit;
    if (out.koc_out_of_range) {
        concentration_factor = fixed_factor_above_limit;
    }

    out.total_use = static_cast<float>(static_cast<double>(in.application_rate) *
                                       static_cast<double>(in.applications));
    out.concentration = static_cast<float>(concentration_factor * static_cast<double>(out.total_use));
    return out;
}

}  // namespace tolvane
