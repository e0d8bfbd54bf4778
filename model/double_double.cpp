/*
 * Detects fused multiply-add once, during static initialization.
 */
#include "model/no_contraction.h"

#include "model/double_double.h"

namespace tolvane {

namespace {

bool detect_fma() {
#if defined(__x86_64__) || defined(__i386__)
    // Static initializers may run before the runtime has filled in its processor data.
    __builtin_cpu_init();
    return __builtin_cpu_supports("fma") != 0;
#else
    return false;
#endif
}

}  // namespace

const bool processor_fma_detected = detect_fma();

}  // namespace tolvane
