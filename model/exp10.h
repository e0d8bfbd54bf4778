#pragma once

#include "model/double_double.h"

namespace tolvane {

// 10^y, correctly rounded to nearest for every double: the same bits on every
// machine and with every C library. Exact for the integers 0 to 22, 10^23 is
// the tie rounded to even, subnormal results round once, overflow gives +inf,
// 10^-inf is +0 and NaN stays NaN.
double correctly_rounded_exp10(double y);
// The same on one path of products, for the tests: `fused` only where
// processor_has_fma(); the same bits either way.
double correctly_rounded_exp10_with(double y, bool fused);

// The two stages, exposed for the tests. Both take y with 2^-56 <= |y| and
// -324 <= y < 309. The fast stage gives 10^y = value * 2^scale with value in
// double-double, relative error below `exp10_fast_error_bound`; `fused` (only
// where processor_has_fma()) uses the processor's fused multiply-add for the
// exact products, same bits either way.
struct ScaledDoubleDouble {
    DoubleDouble value;
    int scale = 0;
};
ScaledDoubleDouble exp10_double_double(double y, bool fused = processor_has_fma());
inline constexpr double exp10_fast_error_bound = 0x1p-72;
// The slow stage: 192-bit fixed point, rounded once (subnormal results too).
double exp10_accurate(double y);

}  // namespace tolvane
