#include "model/no_contraction.h"

#include "model/log10.h"

#include <bit>
#include <cstdint>
#include <limits>

#include "base/check.h"
#include "model/elementary_tables.h"
#include "model/fused_stage.h"
#include "model/wide_fixed.h"

// x = 2^e m with m in [1, 2). With r from the table (about 1/m, at most 9
// fraction bits), z = m r - 1 is exact and |z| <= 2^-8, and
//     log10(x) = E log10(2) - log10(r') + log1p(z) / ln(10),
// where E = e and r' = r for the lower half of the table, E = e + 1 and
// r' = 2 r for the upper half (so that x just below 1 gets E = 0).

namespace tolvane {
namespace {

struct Reduced {
    int exponent;  // E
    int index;     // into the log10 tables
    double z;      // m r - 1, exact
};

// x = 2^e m with m in [1, 2), or (for subnormal x) m scaled into that range.
struct Unpacked {
    int exponent;
    int index;  // the top 8 fraction bits of m
    double m;
};

Unpacked unpack(double x) {
    std::uint64_t bits = std::bit_cast<std::uint64_t>(x);
    int exponent = static_cast<int>(bits >> 52) - 1023;
    if ((bits >> 52) == 0) {  // subnormal: scale into the normal range, exactly
        bits = std::bit_cast<std::uint64_t>(x * 0x1p52);
        exponent = static_cast<int>(bits >> 52) - 1023 - 52;
    }
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    return {exponent, static_cast<int>(fraction >> 44),
            std::bit_cast<double>(fraction | (std::uint64_t{1023} << 52))};
}

template <typename Products>
[[gnu::always_inline]] inline Reduced reduce(double x) {
    const Unpacked u = unpack(x);
    // m r - 1 has at most 61 fraction bits and magnitude at most 2^-8: it fits.
    const double z = Products::product_minus_one(u.m, log10_reciprocals[u.index]);
    return {u.exponent + (u.index >= 128 ? 1 : 0), u.index, z};
}

// Error bounds, all relative to log10(x), with u = 2^-53 the rounding unit.
// Both cases evaluate Taylor's series of log1p(z) / ln(10) to z^9, with exact
// products for the leading terms and the rest in double. The first omitted
// term, z^10 / (10 ln(10)), is below 2^-84.5 and below 2^-75.2 of
// log1p(z) / ln(10).
//
// Near 1: x in [1 - 2^-5, 1 + 2^-4), so E = 0 and i < 16 or i >= 240.
// For i = 0 or 255 (r' = 1) log10(x) is log1p(z) / ln(10) alone, as small as
// x - 1; otherwise |log10(x)| >= log10(1 / (1 - 2^-9)) > 2^-10.3. So z, z^2
// and z^3 go in double-double (each within 2^-100 of itself), and only the
// tail z^4 (-c/4 + ... + c z^5/9) is in double: below 2^-35.2 and below
// z^3 / 4 of log1p(z) / ln(10); its coefficients and six roundings cost at
// most 7 u of it. Truncation and tail: below 2^-74.2 + 2^-75.1 (i not 0 or
// 255) or 2^-75.2 + 2^-76.2 (r' = 1). The low parts (the table's below 2^-44
// and stored within 2^-97, the others below 2^-52 of their high parts) add
// below 2^-86 of log10(x). Together below 2^-73.5.
//
// Elsewhere |log10(x)| >= log10(32 / 31) > 2^-6.2. Only z and z^2 go in
// double-double (z^2 c / 2 as z / 2 times the pair z c); z^3 (c/3 - c z/4 +
// ... + c z^6/9), below 2^-26.7, is in double (Estrin's scheme) and joins the
// result last: coefficients, eight roundings and that sum cost at most 10 u
// of it, below 2^-76.4, so 2^-70.2 of log10(x); truncation adds 2^-78.3.
// E log10(2).lo (|E| <= 1075) rounds by 2^-89; the table's low parts (below
// 2^-44, since the high parts lie on a 2^-43 grid) are within 2^-97, and the
// other low sums' roundings stay below 2^-95. Together below 2^-70.
//
// So the rounding test trusts 2^-68 (measured: below 2^-74).
//
// The high parts of E log10(2), -log10(r') and the log1p terms are added
// exactly; the pair is left unnormalized: the rounding test needs only its sum.
template <typename Products>
[[gnu::always_inline]] inline DoubleDouble log10_near_one(const Reduced& r) {
    constexpr double c = inverse_ln10.hi;
    const double z = r.z;
    const DoubleDouble linear = Products::two_product(z, c);
    const DoubleDouble square = Products::two_product(z, z);
    const DoubleDouble quadratic = Products::two_product(square.hi, -0.5 * c);
    DoubleDouble cube = Products::two_product(square.hi, z);
    cube.lo += square.lo * z;
    DoubleDouble cubic = Products::two_product(cube.hi, inverse_ln10_third.hi);
    cubic.lo += cube.hi * inverse_ln10_third.lo + cube.lo * inverse_ln10_third.hi;
    const double z2 = square.hi;
    const double tail =
        (z2 * z2) * ((-c / 4 + (c / 5) * z) + z2 * ((-c / 6 + (c / 7) * z) + z2 * (-c / 8 + (c / 9) * z)));
    const DoubleDouble q = fast_two_sum(quadratic.hi, cubic.hi);
    const DoubleDouble l = fast_two_sum(linear.hi, q.hi);
    const DoubleDouble minus_log_r = log10_minus_logs[r.index];
    const DoubleDouble t = two_sum(minus_log_r.hi, l.hi);
    const double lows = ((z * inverse_ln10.lo + linear.lo) - 0.5 * (square.lo * c + z2 * inverse_ln10.lo) +
                         (quadratic.lo + cubic.lo)) +
                        ((q.lo + l.lo) + tail) + minus_log_r.lo;
    return {t.hi, t.lo + lows};
}

template <typename Products>
[[gnu::always_inline]] inline DoubleDouble log10_fast(double x) {
    constexpr double c = inverse_ln10.hi;
    const Reduced r = reduce<Products>(x);
    if (r.exponent == 0 && (r.index < 16 || r.index >= 240)) [[unlikely]] {
        return log10_near_one<Products>(r);
    }
    const double z = r.z;
    // z c = linear.hi + linear_lo (within 2^-106 |z c|), and the quadratic
    // term -(z / 2) z c from the same pair: an exact product plus a small one.
    const DoubleDouble linear = Products::two_product(z, c);
    const double linear_lo = linear.lo + z * inverse_ln10.lo;
    const double minus_half_z = -0.5 * z;
    DoubleDouble quadratic = Products::two_product(minus_half_z, linear.hi);
    quadratic.lo += minus_half_z * linear_lo;
    const double z2 = z * z;
    const double z4 = z2 * z2;
    const double low = (c / 3 - (c / 4) * z) + z2 * (c / 5 - (c / 6) * z);
    const double high = (c / 7 - (c / 8) * z) + z2 * (c / 9);
    const double tail = (z * z2) * (low + z4 * high);
    const DoubleDouble q = fast_two_sum(linear.hi, quadratic.hi);

    // Exact: both high parts are multiples of 2^-43 below 2^9. And |s| > |q.hi|
    // (log10(x) > 2^-6.2 against |q.hi| < 2^-9.2), so one fast sum is exact.
    const double e = r.exponent;
    const DoubleDouble minus_log_r = log10_minus_logs[r.index];
    const double s = e * log10_of_2.hi + minus_log_r.hi;
    const DoubleDouble t = fast_two_sum(s, q.hi);
    // The tail comes last: its polynomial is the longest chain.
    const double lows = (q.lo + linear_lo + quadratic.lo) + (e * log10_of_2.lo + minus_log_r.lo);
    return {t.hi, (t.lo + lows) + tail};
}

// The fast stage with its rounding test, one whole function per instruction
// set, so that the common case makes no further call.
template <typename Products>
[[gnu::always_inline]] inline double log10_rounded(double x) {
    const DoubleDouble v = log10_fast<Products>(x);
    double rounded;
    if (round_if_decided(v, __builtin_fabs(v.hi) * log10_fast_error_bound, rounded)) [[likely]] {
        return rounded;
    }
    return log10_accurate(x);
}

TOLVANE_FUSED_STAGE(DoubleDouble, log10_fast_fused, log10_fast)
TOLVANE_FUSED_STAGE(double, log10_rounded_fused, log10_rounded)

double log10_rounded_plain(double x) { return log10_rounded<DekkerProducts>(x); }

// log1p(z) for z = n 2^-61 with |z| <= 2^-8, by its series to 2^-192.
WideFixed log1p_wide(double z) {
    const bool negative = z < 0;
    const std::int64_t numerator = static_cast<std::int64_t>((negative ? -z : z) * 0x1p61);
    TOLVANE_CHECK((negative ? -z : z) <= 0x1p-8, "the reduction leaves |z| <= 2^-8");
    TOLVANE_CHECK(static_cast<double>(numerator) == (negative ? -z : z) * 0x1p61, "z is a multiple of 2^-61");
    WideFixed power = wide_fixed_from_double(negative ? -z : z);  // |z|^n
    WideFixed sum;
    for (std::uint64_t n = 1; !is_zero(power); ++n) {
        const WideFixed term = divided(power, n);
        // log1p(z) = sum of -(-z)^n / n: all terms negative for z < 0, alternating otherwise.
        sum = (negative || n % 2 == 0) ? sum - term : sum + term;
        power = shifted_down(multiplied(power, numerator), 61);
    }
    return sum;
}

double log10_special(double x) {
    if (x != x) {
        return x + x;
    }
    if (x == 0) {
        return -std::numeric_limits<double>::infinity();
    }
    if (x < 0) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    return x;  // +inf
}

}  // namespace

DoubleDouble log10_double_double(double x, bool fused) {
    return fused ? log10_fast_fused(x) : log10_fast<DekkerProducts>(x);
}

// Why 192 bits suffice. In units of e = 2^-192 (model/wide_fixed.h):
//   E log10(2): the table value is within e/2, multiplied exactly by |E| <=
//     1075: below 538 e; zero for E = 0.
//   -log10(r'): within e/2; exactly zero for the first and last entries.
//   log1p(z), |z| <= 2^-8: the powers |z|^n lose below 1 e to each cut
//     (1.004 e in all, as the earlier losses shrink by |z| each step), each
//     term divided(power, n) 1 e more; the loop stops when the power cuts to
//     zero, at n <= 25, with a tail below 0.6 e: below 27 e.
//   times 1/ln(10) (< 0.4343, within e/2) with one cut: below 0.4343 * 27
//     + 2^-9 + 1 < 12.8 e.
// Together below (|E| / 2 + 14) e. Relative to log10(x): E != 0 gives
// |log10(x)| >= log10(4/3) > 2^-3.01, so below 2^-185; E = 0 with a table
// entry other than the first or last gives |log10(x)| > 2^-10.3, so below
// 2^-177; next to 1 (E = 0, first or last entry: only the last two items)
// |log10(x)| >= |log10(1 - 2^-53)| > 2^-54.3 against 12.8 e, below 2^-134.
// Every result is then within 2^-134 * 2^53 = 2^-81 ulp of the exact one.
//
// The hardest arguments lie much further from a halfway point: the model's
// own at 2^-34.2 ulp or more (tests/model/hard_cases.h), the published
// binary64 worst cases with at most 60 identical bits after the round bit,
// so at 2^-62 ulp or more (tests/model/published_worst_cases.h). The tests
// SlowStages.CorrectlyRoundedOnTheirOwn and
// SlowStages.AnswerTheHardestCasesAsMpfr (tests/model/correct_rounding_test.cpp)
// run this stage alone on the model's arguments and on both lists.
//
// The limit: an argument whose exact log10 lay within 2^-81 ulp of a halfway
// point would not be settled by this bound, and only a search over all
// doubles can rule such arguments out (the published lists are that search's
// hardest finds). Exact cases cannot be among them: log10(x) is rational only
// for x = 10^k (k = 0 to 22 among doubles), whose log10 is the integer k, a
// double and half an ulp from any halfway point; so no argument needs a
// separate answer here (10^y's slow stage has one).
double log10_accurate(double x) {
    const Reduced r = reduce<DekkerProducts>(x);
    TOLVANE_CHECK(r.index >= 0 && r.index < 256, "an index into the 256-entry tables");
    const WideFixed sum = multiplied(log10_of_2_wide, r.exponent) + log10_minus_logs_wide[r.index] +
                          log1p_wide(r.z) * inverse_ln10_wide;
    return to_double_scaled(sum, 0);
}

double correctly_rounded_log10_with(double x, bool fused) {
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(x);
    if (bits == 0 || bits >= 0x7ff0000000000000u) {  // zero, negative, infinite or NaN
        return log10_special(x);
    }
    return fused ? log10_rounded_fused(x) : log10_rounded_plain(x);
}

double correctly_rounded_log10(double x) { return correctly_rounded_log10_with(x, processor_has_fma()); }

}  // namespace tolvane
