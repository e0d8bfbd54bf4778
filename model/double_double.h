#pragma once

// Exact building blocks of double-double arithmetic (a value carried as the
// unevaluated sum hi + lo of two doubles), from the four IEEE basic operations
// alone. They need every operation rounded once to double: no x87 excess
// precision and no contraction of a * b + c into a fused multiply-add
// (model/strict_arithmetic.h refuses the builds that cannot give that).

#include "model/strict_arithmetic.h"

namespace tolvane {

struct DoubleDouble {
    double hi = 0.0;
    double lo = 0.0;
};

// a + b exactly, for any a and b (Knuth).
[[gnu::always_inline]] inline DoubleDouble two_sum(double a, double b) {
    const double s = a + b;
    const double b_part = s - a;
    const double a_part = s - b_part;
    return {s, (a - a_part) + (b - b_part)};
}

// a + b exactly, when |a| >= |b| or a is zero (Dekker).
[[gnu::always_inline]] inline DoubleDouble fast_two_sum(double a, double b) {
    const double s = a + b;
    return {s, b - (s - a)};
}

// a = hi + lo with both halves of at most 26 significant bits (Veltkamp);
// |a| must stay below 2^995 so that the scaled copy cannot overflow.
[[gnu::always_inline]] inline DoubleDouble split(double a) {
    constexpr double veltkamp = 134217729.0;  // 2^27 + 1
    // Fused into the two subtractions, the product would leave hi with more
    // than 26 bits and the split (and every product built on it) wrong.
    const double scaled = rounded_apart(veltkamp * a);
    const double hi = scaled - (scaled - a);
    return {hi, a - hi};
}

// a * b exactly, barring overflow and underflow of the parts, two ways that
// give the same bits: Dekker's product from basic operations, and the
// processor's fused multiply-add. The fused one may only be used inside
// functions compiled for an instruction set that has it (target("fma")):
// everything here is always inlined, so it never becomes a call to a
// software fma.
struct DekkerProducts {
    [[gnu::always_inline]] static DoubleDouble two_product(double a, double b) {
        const double p = a * b;
        const DoubleDouble as = split(a);
        const DoubleDouble bs = split(b);
        const double err = ((as.hi * bs.hi - p) + as.hi * bs.lo + as.lo * bs.hi) + as.lo * bs.lo;
        return {p, err};
    }
    // a * b - 1, when a * b lies within 2^-7 of 1 and the result fits in a
    // double (so it is exact): a * b - 1 = (p - 1) + err, both steps exact.
    [[gnu::always_inline]] static double product_minus_one(double a, double b) {
        const DoubleDouble p = two_product(a, b);
        return (p.hi - 1.0) + p.lo;
    }
};

struct FusedProducts {
    [[gnu::always_inline]] static DoubleDouble two_product(double a, double b) {
        const double p = a * b;
        return {p, __builtin_fma(a, b, -p)};
    }
    [[gnu::always_inline]] static double product_minus_one(double a, double b) {
        return __builtin_fma(a, b, -1.0);
    }
};

// Product of two double-doubles, relative error below 2^-102, left
// unnormalized: the low part is below 2^-51 of the high one.
template <typename Products>
[[gnu::always_inline]] inline DoubleDouble multiply(DoubleDouble a, DoubleDouble b) {
    DoubleDouble p = Products::two_product(a.hi, b.hi);
    p.lo += a.hi * b.lo + a.lo * b.hi;
    return p;
}

// Whether this processor has the fused multiply-add instruction (set while
// the program starts; false before that, which is slower but gives the same bits).
extern const bool processor_fma_detected;
inline bool processor_has_fma() { return processor_fma_detected; }

// The double nearest to hi + lo when every value within `error` of it rounds
// to that same double; otherwise false (the caller must work harder).
// `error` is absolute and must be generous by a few parts in 2^50 of itself,
// because lo +- error is rounded before it is added.
[[gnu::always_inline]] inline bool round_if_decided(DoubleDouble v, double error, double& rounded) {
    const double down = v.hi + (v.lo - error);
    const double up = v.hi + (v.lo + error);
    rounded = down;
    return down == up;
}

}  // namespace tolvane
