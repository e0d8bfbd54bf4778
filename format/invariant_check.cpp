/*
 * Reports a failed condition on stderr, then aborts.
 */
#include "format/invariant_check.h"

#include <cstdio>
#include <cstdlib>

namespace tolvane {

void invariant_failed(const char* condition, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: internal error: %s does not hold\n", file, line, condition);
    // Flushed first because abort need not flush open streams.
    std::fflush(stderr);
    std::abort();
}

}  // namespace tolvane
