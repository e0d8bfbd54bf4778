// No include guard and no #pragma once on purpose: included first by every
// source file of the model, and by no header, it turns off the contraction of
// a * b + c into a fused multiply-add for the rest of that file, whatever the
// build's flags say (-ffp-contract=fast is GCC's default outside strict ISO
// modes, and -march=native gives it the instruction). The double-double steps
// need every product rounded on its own, and the error bounds of the fast
// stages count the roundings of the operations as written.

#if defined(__clang__)
#pragma clang fp contract(off)
#elif defined(__GNUC__)
#pragma GCC optimize("fp-contract=off")
#endif
