#include "model/no_contraction.h"

#include "model/exp10.h"

#include <bit>
#include <cstdint>
#include <limits>

#include "base/check.h"
#include "base/powers.h"
#include "model/elementary_tables.h"
#include "model/fused_stage.h"
#include "model/wide_fixed.h"

// With k the integer nearest to 4096 y log2(10), k = 4096 M + 64 a + b, and
// r = y - k log10(2) / 4096 (so |r| <= log10(2) / 8192):
//     10^y = 2^M * 2^(a/64) * 2^(b/4096) * exp(r ln(10)).

namespace tolvane {
namespace {

// Integers in [0, 23]: 10^0 to 10^22 are exact doubles; 10^23 lies exactly
// halfway between two doubles and the literal rounds it to the even one.
constexpr double exact_powers_of_ten[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                          1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                          1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22, 1e23};

// 10^y is above the largest double by more than half an ulp from here on,
// and below half the smallest subnormal under the lower limit.
constexpr double overflow_limit = 309.0;
constexpr double underflow_limit = -324.0;
// Below this magnitude 10^y is nearer to 1 than to either neighbour of 1.
constexpr double negligible_exponent = 0x1p-56;

struct Reduction {
    std::int64_t count;  // k
    DoubleDouble r;
};

// v rounded to the nearest integer (ties to even) for |v| < 2^51, both as a
// double and as an integer read from the bits of v + 1.5 * 2^52 (whose low 52
// bits hold it plus 2^51): no conversion on the way to the double.
struct NearestInteger {
    double value;
    std::int64_t count;
};

[[gnu::always_inline]] inline NearestInteger nearest_integer(double v) {
    constexpr double shifter = 0x1.8p52;
    const double shifted = v + shifter;
    const std::uint64_t low_bits = std::bit_cast<std::uint64_t>(shifted) & ((std::uint64_t{1} << 52) - 1);
    return {shifted - shifter, static_cast<std::int64_t>(low_bits) - (std::int64_t{1} << 51)};
}

// r = y - k log10(2) / 4096 with an absolute error below 2^-120, left
// unnormalized: r.lo may exceed half an ulp of r.hi by up to 2^-75, which only
// the absolute error of r ln(10) below has to absorb.
template <typename Products>
[[gnu::always_inline]] inline Reduction reduce(double y) {
    const NearestInteger k = nearest_integer(y * log2_10_times_4096);
    const double kd = k.value;
    // y and k * step agree to within a factor of 2 (or k is 0), so the first
    // difference is exact (Sterbenz); the product with the 30-bit part is exact.
    const double first = y - kd * exp10_step_parts[0];
    const DoubleDouble second = Products::two_product(kd, exp10_step_parts[1]);
    DoubleDouble r = two_sum(first, -second.hi);
    r.lo -= second.lo + kd * exp10_step_parts[2];
    return {k.count, r};
}

// r ln(10), unnormalized too: an exact product of the high parts and the
// cross terms in double, absolute error below 2^-118 for |r| <= 2^-14.7.
template <typename Products>
[[gnu::always_inline]] inline DoubleDouble times_ln10(DoubleDouble r) {
    DoubleDouble p = Products::two_product(r.hi, ln10.hi);
    p.lo += r.hi * ln10.lo + r.lo * ln10.hi;
    return p;
}

int power_of_two_part(std::int64_t k) {
    return static_cast<int>(k >> 12);  // floor(k / 4096)
}

int coarse_index(std::int64_t k) { return static_cast<int>((k >> 6) & 63); }

int fine_index(std::int64_t k) { return static_cast<int>(k & 63); }

// exp(u) for |u| <= 2^-13.4, by its series to 2^-192.
WideFixed exp_wide(const WideFixed& u) {
    TOLVANE_CHECK(magnitude_below(u, -13), "the reduction leaves |u| <= 2^-13.4");
    WideFixed one;
    one.limb[3] = 1;
    WideFixed sum = one;
    WideFixed term = one;
    for (std::uint64_t n = 1; !is_zero(term); ++n) {
        term = divided(term * u, n);
        sum = sum + term;
    }
    return sum;
}

// T exp(u) for T = 2^(a/64) 2^(b/4096) and |u| <= 2^-13.4, with exp(u) =
// (1 + u.hi) + u.lo + u.hi^2 P(u.hi), P = 1/2 + u/6 + u^2/24 + u^3/120 (the
// first omitted term is below 2^-89, the left-out u.hi u.lo of u^2 / 2 below
// 2^-79). T (1 + u.hi) rounded to double-double by an exact product; the rest
// joins the low part, the quadratic term as (T.hi u.hi^2) P so that the
// polynomial is the last factor to wait for. All terms of the low part are
// below 2^-27.7 T, P is within 3 rounding units of itself and the low part
// takes six roundings: relative error below 2^-76.
// Unnormalized: the rounding test needs only the sum.
template <typename Products>
[[gnu::always_inline]] inline ScaledDoubleDouble exp10_fast(double y) {
    const Reduction red = reduce<Products>(y);
    const DoubleDouble u = times_ln10<Products>(red.r);
    const DoubleDouble table = multiply<Products>(coarse_powers_of_two[coarse_index(red.count)],
                                                  fine_powers_of_two[fine_index(red.count)]);
    const double h = u.hi;
    const double h2 = h * h;
    const double polynomial = (0.5 + h * (1.0 / 6)) + h2 * (1.0 / 24 + h * (1.0 / 120));
    const DoubleDouble one_plus_h = fast_two_sum(1.0, h);
    DoubleDouble v = Products::two_product(table.hi, one_plus_h.hi);
    v.lo += table.lo * one_plus_h.hi + table.hi * (one_plus_h.lo + u.lo);
    v.lo += (table.hi * h2) * polynomial;
    return {v, power_of_two_part(red.count)};
}

bool is_small_integer(double y) { return y >= 0 && y <= 23 && y == static_cast<double>(static_cast<int>(y)); }

// a 2^n for a normal a and n >= -1021: one product with 2^n while that is a
// double, exact unless it overflows.
[[gnu::always_inline]] inline double scaled_by_power_of_two(double a, int n) {
    if (n <= 1023) [[likely]] {
        return a * power_of_two(n);
    }
    return times_power_of_two(a, n);
}

// The fast stage with its rounding test, one whole function per instruction
// set, so that the common case makes no further call. The value lies in
// (0.9999, 2.0002): from scale -1021 on the result is normal, and scaling the
// rounded value by 2^scale is exact (or overflows, as it must).
template <typename Products>
[[gnu::always_inline]] inline double exp10_rounded(double y) {
    const ScaledDoubleDouble v = exp10_fast<Products>(y);
    double rounded;
    if (v.scale >= -1021 && round_if_decided(v.value, v.value.hi * exp10_fast_error_bound, rounded))
        [[likely]] {
        return scaled_by_power_of_two(rounded, v.scale);
    }
    // The fast stage decides 10^0 to 10^22 (exact, half an ulp from any tie);
    // 10^23 is a tie, which the slow stage cannot settle.
    return is_small_integer(y) ? exact_powers_of_ten[static_cast<int>(y)] : exp10_accurate(y);
}

TOLVANE_FUSED_STAGE(ScaledDoubleDouble, exp10_fast_fused, exp10_fast)
TOLVANE_FUSED_STAGE(double, exp10_rounded_fused, exp10_rounded)

double exp10_rounded_plain(double y) { return exp10_rounded<DekkerProducts>(y); }

}  // namespace

ScaledDoubleDouble exp10_double_double(double y, bool fused) {
    return fused ? exp10_fast_fused(y) : exp10_fast<DekkerProducts>(y);
}

// Why 192 bits suffice. In units of e = 2^-192 (model/wide_fixed.h):
//   r = y - k log10(2) / 4096: y is exact (|y| >= 2^-56, so its lowest bit
//     weighs at least 2^-108); the step is within e/2, multiplied exactly by
//     |k| <= 4096 * 324 * log2(10) < 2^22.08: below 2^21.08 e.
//   u = r ln(10): that times ln(10) (< 2.31), plus |r| e/2 for ln(10)'s own
//     rounding and 1 e for the cut: below 2^22.29 e.
//   exp(u), |u| <= 2^-13.4: each term loses below 1 e to the product and 1 e
//     to the division, plus the earlier term's loss shrunk by |u| / n; at
//     most 15 terms before one cuts to zero, tail below 1 e: below 32 e. The
//     error of u moves exp(u) (within 2^-13 of 1) by below 2^22.30 e.
//   the two table values (in [1, 2)), within e/2 each, and the two cut
//     products: below 3 e relative to the result, once scaled into [1, 2).
// Together below 2^22.31 e = 2^-169.6 of 10^y, so within 2^-169.6 * 2^53 =
// 2^-116 ulp of the exact result (a subnormal result has a coarser ulp, so
// fewer ulps still).
//
// The hardest arguments lie much further from a halfway point: the model's
// own at 2^-26.6 ulp or more (tests/model/hard_cases.h), the published
// binary64 worst cases (V. Lefevre's) with at most 60 identical bits after
// the round bit, so at 2^-62 ulp or more (tests/model/published_worst_cases.h).
// The tests SlowStages.CorrectlyRoundedOnTheirOwn and
// SlowStages.AnswerTheHardestCasesAsMpfr (tests/model/correct_rounding_test.cpp)
// run this stage alone on the model's arguments and on both lists.
//
// The limit: an argument whose exact 10^y lay within 2^-116 ulp of a halfway
// point would not be settled by this bound. Exactly halfway lies only the
// exact case 10^23: 10^y is rational only for integer y, 10^y = 2^y 5^y is a
// double up to y = 22 and halfway between two doubles only where 5^y has 54
// significant bits, that is y = 23. There the computed value falls within
// the error on either side of the tie, so no precision settles it:
// exp10_rounded answers integers 0 to 23 from exact_powers_of_ten (the
// literal 1e23 rounded half to even) before this stage is asked.
double exp10_accurate(double y) {
    const std::int64_t k = nearest_integer(y * log2_10_times_4096).count;
    // 10^y for y in [-324, 309) lies within 2^-1077 to 2^1027, so the power of two is
    // a double's exponent and both table indices lie in [0, 63].
    TOLVANE_CHECK(k >= -4096 * 1077 && k <= 4096 * 1027, "y within the limits of a double's range");
    const WideFixed r = wide_fixed_from_double(y) - multiplied(exp10_step_wide, k);
    const WideFixed value = exp_wide(r * ln10_wide) * coarse_powers_of_two_wide[coarse_index(k)] *
                            fine_powers_of_two_wide[fine_index(k)];
    return to_double_scaled(value, power_of_two_part(k));
}

double correctly_rounded_exp10_with(double y, bool fused) {
    if (!(y < overflow_limit)) {  // NaN, +inf and every overflow
        return y != y ? y + y : std::numeric_limits<double>::infinity();
    }
    if (y < underflow_limit) {
        return 0.0;
    }
    if ((y < 0 ? -y : y) < negligible_exponent) {
        return 1.0;
    }
    return fused ? exp10_rounded_fused(y) : exp10_rounded_plain(y);
}

double correctly_rounded_exp10(double y) { return correctly_rounded_exp10_with(y, processor_has_fma()); }

}  // namespace tolvane
