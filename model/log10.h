#pragma once

#include "model/double_double.h"

namespace tolvane {

// The common logarithm, correctly rounded to nearest for every double: the
// same bits on every machine and with every C library. log10(+-0) is -inf,
// a negative argument gives NaN, log10(+inf) is +inf, NaN stays NaN.
double correctly_rounded_log10(double x);
// The same on one path of products, for the tests: `fused` only where
// processor_has_fma(); the same bits either way.
double correctly_rounded_log10_with(double x, bool fused);

// The two stages, exposed for the tests. Both take a finite x > 0.
// The fast stage: log10(x) in double-double with a relative error below
// `log10_fast_error_bound`; `fused` (only where processor_has_fma()) uses the
// processor's fused multiply-add for the exact products, same bits either way.
DoubleDouble log10_double_double(double x, bool fused = processor_has_fma());
inline constexpr double log10_fast_error_bound = 0x1p-68;
// The slow stage: 192-bit fixed point, rounded once.
double log10_accurate(double x);

}  // namespace tolvane
