/*
 * Computes log10 and 10^y with MPFR at two precisions: 53 bits when the answer itself is wanted as
 * a correctly rounded double, and 300 bits when an approximation's error or the distance to a
 * rounding boundary is measured. RoundingCheck judges a result against a long double estimate
 * first and calls the MPFR function it is given only when that estimate cannot decide.
 */
#include "tests/model/reference_functions.h"

#include <mpfr.h>

#include <bit>
#include <cmath>

namespace tolvane {
namespace {

constexpr mpfr_prec_t exact_bits = 300;

// Owns one MPFR number; a copy would share its storage and clear it twice, so copying is deleted.
struct Mpfr {
    mpfr_t v;
    explicit Mpfr(mpfr_prec_t bits) { mpfr_init2(v, bits); }
    Mpfr(const Mpfr&) = delete;
    Mpfr& operator=(const Mpfr&) = delete;
    ~Mpfr() { mpfr_clear(v); }
};

// The double range's exponents, so that MPFR rounds subnormals as IEEE does.
struct DoubleExponentRange {
    // Initialized before the constructor body changes the range, so these hold the caller's limits
    // for the destructor to restore.
    mpfr_exp_t emin = mpfr_get_emin();
    mpfr_exp_t emax = mpfr_get_emax();
    DoubleExponentRange() {
        // MPFR significands lie in [0.5, 1), so exponent -1073 stands for 2^-1074, the smallest
        // subnormal, and 1024 reaches just below 2^1024.
        mpfr_set_emin(-1073);
        mpfr_set_emax(1024);
    }
    DoubleExponentRange(const DoubleExponentRange&) = delete;
    DoubleExponentRange& operator=(const DoubleExponentRange&) = delete;
    ~DoubleExponentRange() {
        mpfr_set_emin(emin);
        mpfr_set_emax(emax);
    }
};

double ulp_of(double v) {
    const int biased = static_cast<int>((std::bit_cast<std::uint64_t>(v) >> 52) & 0x7ff);
    // For 1.0 the biased exponent is 1023, giving 2^-52. Zero and subnormals have 0 but share the
    // spacing of exponent 1, 2^-1074.
    return std::ldexp(1.0, (biased == 0 ? 1 : biased) - 1075);
}

double relative_error(const mpfr_t exact, DoubleDouble v, int scale) {
    Mpfr approximation(exact_bits);
    mpfr_set_d(approximation.v, v.hi, MPFR_RNDN);
    mpfr_add_d(approximation.v, approximation.v, v.lo, MPFR_RNDN);
    // Scaling inside MPFR keeps values that a double could not hold once scaled.
    mpfr_mul_2si(approximation.v, approximation.v, scale, MPFR_RNDN);
    mpfr_sub(approximation.v, approximation.v, exact, MPFR_RNDN);
    mpfr_div(approximation.v, approximation.v, exact, MPFR_RNDN);
    return std::fabs(mpfr_get_d(approximation.v, MPFR_RNDN));
}

double distance_from_halfway(const mpfr_t exact) {
    const double rounded = mpfr_get_d(exact, MPFR_RNDN);
    Mpfr rest(exact_bits);
    mpfr_sub_d(rest.v, exact, rounded, MPFR_RNDN);
    // A value 0.3 units above its nearest double gives 0.5 - 0.3 = 0.2; an exact tie gives 0.
    mpfr_div_d(rest.v, rest.v, ulp_of(rounded), MPFR_RNDN);
    return 0.5 - std::fabs(mpfr_get_d(rest.v, MPFR_RNDN));
}

}  // namespace

double mpfr_log10(double x) {
    Mpfr r(53);
    mpfr_set_d(r.v, x, MPFR_RNDN);
    mpfr_log10(r.v, r.v, MPFR_RNDN);
    return mpfr_get_d(r.v, MPFR_RNDN);
}

double mpfr_exp10(double y) {
    const DoubleExponentRange range;
    Mpfr r(53);
    mpfr_set_d(r.v, y, MPFR_RNDN);
    const int direction = mpfr_exp10(r.v, r.v, MPFR_RNDN);
    // The 53-bit result may need a second rounding to fit a subnormal; `direction` says which side
    // of the exact value the first one fell on, which prevents a double rounding error.
    mpfr_subnormalize(r.v, direction, MPFR_RNDN);
    return mpfr_get_d(r.v, MPFR_RNDN);
}

double relative_error_of_log10(DoubleDouble v, double x) {
    Mpfr exact(exact_bits);
    mpfr_set_d(exact.v, x, MPFR_RNDN);
    mpfr_log10(exact.v, exact.v, MPFR_RNDN);
    return relative_error(exact.v, v, 0);
}

double relative_error_of_exp10(ScaledDoubleDouble v, double y) {
    Mpfr exact(exact_bits);
    mpfr_set_d(exact.v, y, MPFR_RNDN);
    mpfr_exp10(exact.v, exact.v, MPFR_RNDN);
    return relative_error(exact.v, v.value, v.scale);
}

double log10_distance_from_halfway(double x) {
    Mpfr exact(exact_bits);
    mpfr_set_d(exact.v, x, MPFR_RNDN);
    mpfr_log10(exact.v, exact.v, MPFR_RNDN);
    return distance_from_halfway(exact.v);
}

double exp10_distance_from_halfway(double y) {
    Mpfr exact(exact_bits);
    mpfr_set_d(exact.v, y, MPFR_RNDN);
    mpfr_exp10(exact.v, exact.v, MPFR_RNDN);
    return distance_from_halfway(exact.v);
}

bool RoundingCheck::check(double ours, long double screen, double argument, double (*exact)(double)) {
    ++checked;
    const double inf = INFINITY;
    // The correct rounding is `ours` exactly when f lies between the two
    // halfway points around it; both are exact in long double.
    const long double below = (static_cast<long double>(std::nextafter(ours, -inf)) + ours) / 2;
    const long double above = (static_cast<long double>(std::nextafter(ours, inf)) + ours) / 2;
    // Around 1.5 the halfway points are 2^-53 away and the margin is 1.5 * 2^-58, about a
    // twentieth of that, so few arguments stay undecided.
    const long double margin = std::fabs(screen) * 0x1p-58L;
    if (std::isfinite(ours) && ours != 0 && screen - margin > below && screen + margin < above) {
        return true;
    }
    if (std::isfinite(ours) && ours != 0 && (screen + margin < below || screen - margin > above)) {
        return false;
    }
    // Reached when the margin touches a halfway point, or when `ours` is zero, infinite or NaN.
    // Comparing bits tells -0 from +0.
    ++sent_to_mpfr;
    return std::bit_cast<std::uint64_t>(ours) == std::bit_cast<std::uint64_t>(exact(argument));
}

}  // namespace tolvane
