#pragma once

// The fast stages exist twice in the machine code: once on Dekker's products
// from basic operations, and once on the processor's fused multiply-add,
// compiled for an instruction set that has it (x86 processors detect it while
// the program starts: processor_has_fma()). Both give the same bits.
//
//     TOLVANE_FUSED_STAGE(DoubleDouble, log10_fast_fused, log10_fast)
//
// defines `DoubleDouble log10_fast_fused(double)` as
// `log10_fast<FusedProducts>` in a function compiled with FMA. The stage is
// a function template over the products, always inlined, so the whole stage
// becomes one function of that instruction set and the common case makes no
// further call. Where the FMA build is not offered (not x86), the "fused"
// function runs Dekker's products and processor_has_fma() is false anyway.

#include "model/double_double.h"

#if defined(__x86_64__) || defined(__i386__)
#define TOLVANE_FUSED_STAGE(result, name, stage) \
    [[gnu::target("fma")]] result name(double argument) { return stage<::tolvane::FusedProducts>(argument); }
#else
#define TOLVANE_FUSED_STAGE(result, name, stage) \
    result name(double argument) { return stage<::tolvane::DekkerProducts>(argument); }
#endif
