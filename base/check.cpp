/*
 * Reports a broken condition on standard error and ends the process, so the caller never resumes.
 */
#include "base/check.h"

#include <cstdio>
#include <cstdlib>

namespace tolvane {

void invariant_failed(const char* condition, const char* file, int line, const char* message) {
    if (message == nullptr) {
        std::fprintf(stderr, "%s:%d: internal error: %s does not hold\n", file, line, condition);
    } else {
        std::fprintf(stderr, "%s:%d: internal error: %s does not hold (%s)\n", file, line, condition,
                     message);
    }
    // abort need not flush streams, so the text goes out first.
    std::fflush(stderr);
    std::abort();
}

}  // namespace tolvane
