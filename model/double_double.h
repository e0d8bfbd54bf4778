#pragma once

// Exact building blocks of double-double arithmetic (a value carried as the
// unevaluated sum hi + lo of two doubles), from the four IEEE basic operations
// alone. They need every operation rounded once to double: no x87 excess
// precision and no contraction of a * b + c into a fused multiply-add (the
// model is compiled with -ffp-contract=off).

#include <cfloat>

namespace tolvane {

static_assert(FLT_EVAL_METHOD == 0, "double-double arithmetic needs operations rounded to double");

struct DoubleDouble {
    double hi = 0.0;
    double lo = 0.0;
};

// a + b exactly, for any a and b (Knuth).
inline DoubleDouble two_sum(double a, double b) {
    const double s = a + b;
    const double b_part = s - a;
    const double a_part = s - b_part;
    return {s, (a - a_part) + (b - b_part)};
}

// a + b exactly, when |a| >= |b| or a is zero (Dekker).
inline DoubleDouble fast_two_sum(double a, double b) {
    const double s = a + b;
    return {s, b - (s - a)};
}

// a = hi + lo with both halves of at most 26 significant bits (Veltkamp);
// |a| must stay below 2^995 so that the scaled copy cannot overflow.
inline DoubleDouble split(double a) {
    constexpr double veltkamp = 134217729.0;  // 2^27 + 1
    const double scaled = veltkamp * a;
    const double hi = scaled - (scaled - a);
    return {hi, a - hi};
}

// a * b exactly (Dekker), barring overflow and underflow of the parts.
inline DoubleDouble two_product(double a, double b) {
    const double p = a * b;
    const DoubleDouble as = split(a);
    const DoubleDouble bs = split(b);
    const double err = ((as.hi * bs.hi - p) + as.hi * bs.lo + as.lo * bs.hi) + as.lo * bs.lo;
    return {p, err};
}

// Sum of two double-doubles, relative error about 2^-104 even under cancellation.
inline DoubleDouble add(DoubleDouble a, DoubleDouble b) {
    DoubleDouble s = two_sum(a.hi, b.hi);
    const DoubleDouble t = two_sum(a.lo, b.lo);
    s.lo += t.hi;
    s = fast_two_sum(s.hi, s.lo);
    s.lo += t.lo;
    return fast_two_sum(s.hi, s.lo);
}

// Product of two double-doubles, relative error below 2^-102.
inline DoubleDouble multiply(DoubleDouble a, DoubleDouble b) {
    DoubleDouble p = two_product(a.hi, b.hi);
    p.lo += a.hi * b.lo + a.lo * b.hi;
    return fast_two_sum(p.hi, p.lo);
}

// The double nearest to hi + lo when every value within `error` of it rounds
// to that same double; otherwise false (the caller must work harder).
// `error` is absolute and must be generous by a few parts in 2^50 of itself,
// because lo +- error is rounded before it is added.
inline bool round_if_decided(DoubleDouble v, double error, double& rounded) {
    const double down = v.hi + (v.lo - error);
    const double up = v.hi + (v.lo + error);
    rounded = down;
    return down == up;
}

}  // namespace tolvane
