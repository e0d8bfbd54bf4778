// Every 32-bit float through the model's two stored results that depend on its
// log10 and 10^y, ours against the same steps on the C library's functions:
//   K = log10(koc + 5) for every finite float koc above -5, and
//   the concentration 10^(0.61 L - 2.241) * 1 for every non-NaN float index L.
// Both are stored as floats; the float bits must be equal. Each difference is
// printed with its argument. Usage: model_exhaustive [threads] (default 1);
// ends with a summary line, exit status 1 when anything differs.
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "model/exp10.h"
#include "model/log10.h"
#include "model/screening_formula.h"
#include "tests/exhaustive_blocks.h"

namespace {

using namespace tolvane::screening_constants;

constexpr std::uint32_t block_bits = 24;
constexpr std::uint32_t block_count = 256;  // of all 2^32 patterns

struct Totals {
    std::atomic<std::uint64_t> k_values{0};
    std::atomic<std::uint64_t> concentrations{0};
    std::atomic<std::uint64_t> differences{0};
};

void report_difference(const char* what, float argument, float ours, float c_library, Totals& totals) {
    if (totals.differences.fetch_add(1) >= 100) {
        return;
    }
    const std::lock_guard lock(tolvane::test_support::print_mutex());
    std::printf("DIFFERENCE %s at %a (%.9g): ours %a, C library %a\n", what, static_cast<double>(argument),
                static_cast<double>(argument), static_cast<double>(ours), static_cast<double>(c_library));
    std::fflush(stdout);
}

void check_block(std::uint32_t block, Totals& totals) {
    std::uint64_t k_values = 0;
    std::uint64_t concentrations = 0;
    const std::uint64_t first = std::uint64_t{block} << block_bits;
    for (std::uint64_t pattern = first; pattern < first + (std::uint64_t{1} << block_bits); ++pattern) {
        const float v = std::bit_cast<float>(static_cast<std::uint32_t>(pattern));
        if (std::isnan(v)) {
            continue;
        }
        if (std::isfinite(v) && static_cast<double>(v) + koc_offset > 0) {
            const double x = static_cast<double>(v) + koc_offset;
            const float ours = static_cast<float>(tolvane::correctly_rounded_log10(x));
            const float c_library = static_cast<float>(std::log10(x));
            if (std::bit_cast<std::uint32_t>(ours) != std::bit_cast<std::uint32_t>(c_library)) {
                report_difference("K for koc", v, ours, c_library, totals);
            }
            ++k_values;
        }
        const double y = slope * static_cast<double>(v) - intercept;
        const float ours = static_cast<float>(tolvane::correctly_rounded_exp10(y));
        const float c_library = static_cast<float>(std::pow(10.0, y));
        if (std::bit_cast<std::uint32_t>(ours) != std::bit_cast<std::uint32_t>(c_library)) {
            report_difference("concentration for index", v, ours, c_library, totals);
        }
        ++concentrations;
    }
    totals.k_values += k_values;
    totals.concentrations += concentrations;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace tolvane::test_support;
    const int thread_count = argc > 1 ? std::atoi(argv[1]) : 1;
    if (thread_count < 1) {
        std::fprintf(stderr, "usage: model_exhaustive [threads]\n");
        return 2;
    }
    std::printf("checking K and the concentration for every float with %d thread(s)\n", thread_count);
    std::fflush(stdout);
    Totals totals;
    const double seconds = run_blocks(
        {0, block_count}, thread_count, 16, [&](std::uint32_t block) { check_block(block, totals); },
        [&] { return totals.differences.load(); });
    const std::uint64_t differences = totals.differences.load();
    std::printf("SUMMARY: %llu K values and %llu concentrations checked, %llu differences, %.0f s\n",
                static_cast<unsigned long long>(totals.k_values.load()),
                static_cast<unsigned long long>(totals.concentrations.load()),
                static_cast<unsigned long long>(differences), seconds);
    return differences == 0 ? 0 : 1;
}
