#pragma once

// The model's log10 and 10^y are correctly rounded only when every operation
// of their steps is the IEEE one, rounded to nearest double on its own. A
// build that gives the compiler leave to do otherwise is refused here rather
// than left to give other bits.

#include <cfloat>

#if defined(__FAST_MATH__) || defined(__ASSOCIATIVE_MATH__) || defined(__RECIPROCAL_MATH__) || \
    (defined(__FINITE_MATH_ONLY__) && __FINITE_MATH_ONLY__)
#error \
    "the model's functions are exact only with IEEE arithmetic: build without -ffast-math and its parts (-fassociative-math, -freciprocal-math, -ffinite-math-only)"
#endif

#if defined(__ROUNDING_MATH__)
#error "the model's functions assume rounding to nearest: build without -frounding-math"
#endif

#if FLT_EVAL_METHOD != 0
#error \
    "the model's functions need every operation rounded to double (FLT_EVAL_METHOD 0: SSE2 arithmetic, not the x87's)"
#endif

namespace tolvane {

// x as a double that the compiler has to hold as it is: a product passed
// through here is rounded on its own and cannot be fused with the addition
// that follows into one multiply-add (-ffp-contract=fast, -march=native).
// The source files of the model turn contraction off themselves
// (model/no_contraction.h); this keeps the steps that depend on it most
// right under a compiler that ignores those pragmas.
[[gnu::always_inline]] inline double rounded_apart(double x) {
#if defined(__x86_64__) || defined(__i386__)
    __asm__("" : "+x"(x));
#elif defined(__aarch64__)
    __asm__("" : "+w"(x));
#else
    volatile double held = x;
    x = held;
#endif
    return x;
}

}  // namespace tolvane
