// Renders every 32-bit pattern under ES10.2, F10.3, F10.1 and F4.1 and compares
// each field with the C library's exact conversion (NaNs with the NaN text).
// Usage: format_exhaustive [first_block [end_block]] with blocks of 2^24
// magnitudes (each with both signs), 0..128; prints progress and ends with a
// summary line. Exit status 1 when any field differs.
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <optional>
#include <string>
#include <initializer_list>
#include <iterator>

#include "format/render.h"
#include "tests/exhaustive_blocks.h"
#include "tests/format/reference_format.h"

namespace {

// The name is used only in difference lines, so it has to be kept in step with the three fields
// that select the rendering.
struct Descriptor {
    const char* name;
    bool scientific;
    int width;
    int digits;
};

// The widths must stay within the 16-character buffer in check_block. The start line in main
// spells these names out again and needs the same change.
constexpr Descriptor descriptors[] = {
    {"ES10.2", true, 10, 2}, {"F10.3", false, 10, 3}, {"F10.1", false, 10, 1}, {"F4.1", false, 4, 1}};

constexpr std::uint32_t block_bits = 24;
// 128 blocks of 2^24 make 2^31 magnitudes, every pattern with the sign bit clear.
constexpr std::uint32_t block_count = 128;  // of magnitudes 0..7FFFFFFF
constexpr int thread_count = 2;

// Shared by all worker threads, hence atomic. Differences are counted one by one because each
// number decides whether that difference is printed.
struct Totals {
    std::atomic<std::uint64_t> fields{0};
    std::atomic<std::uint64_t> differences{0};
};

void report_difference(std::uint32_t bits, const Descriptor& d, const std::string& ours,
                       const std::string& expected, std::uint64_t count) {
    // The count is unique to each difference, so at most 20 are printed across all threads.
    // Returning before the lock keeps a flood of differences from queuing for it.
    if (count > 20) return;
    const std::lock_guard lock(tolvane::test_support::print_mutex());
    // Nine significant digits are enough to tell any two floats apart.
    std::printf("DIFFERENCE %s of %08X (%.9g): got |%s| expected |%s|\n", d.name, bits,
                static_cast<double>(std::bit_cast<float>(bits)), ours.c_str(), expected.c_str());
    std::fflush(stdout);
}

// One block is 2^24 magnitudes, each checked with both signs: the reference
// converts |value| once and lays out both fields.
void check_block(std::uint32_t block, Totals& totals) {
    char field[16];
    // Block 127, for example, runs from 7F000000 up to but not including 80000000, and so holds
    // the infinity and the NaNs.
    const std::uint64_t first = std::uint64_t{block} << block_bits;
    const std::uint64_t end = first + (std::uint64_t{1} << block_bits);
    for (std::uint64_t pattern = first; pattern < end; ++pattern) {
        const auto positive_bits = static_cast<std::uint32_t>(pattern);
        const std::uint32_t negative_bits = positive_bits | 0x80000000u;
        for (const Descriptor& d : descriptors) {
            const tolvane::test_support::SignedFields expected =
                d.scientific ? tolvane::test_support::reference_scientific_both_signs(
                                   std::bit_cast<float>(positive_bits), d.width, d.digits)
                             : tolvane::test_support::reference_fixed_both_signs(
                                   std::bit_cast<float>(positive_bits), d.width, d.digits);
            for (const std::uint32_t bits : {positive_bits, negative_bits}) {
                const float value = std::bit_cast<float>(bits);
                if (d.scientific) {
                    tolvane::render_scientific(value, d.width, d.digits, field);
                } else {
                    tolvane::render_fixed(value, d.width, d.digits, field);
                }
                // Chosen by bit pattern, not by comparing the value with zero, which would put
                // negative zero and NaNs with the positive field.
                const std::string& reference = bits == positive_bits ? expected.positive : expected.negative;
                // Exactly d.width characters are taken from the buffer, so no terminator is
                // needed, and a reference of another length counts as a difference.
                if (reference.compare(0, std::string::npos, field, static_cast<std::size_t>(d.width)) != 0) {
                    const std::uint64_t count = totals.differences.fetch_add(1) + 1;
                    report_difference(bits, d, std::string(field, static_cast<std::size_t>(d.width)),
                                      reference, count);
                }
            }
        }
    }
    // Added once per block to keep this atomic out of the inner loop: 2 signs × 16777216
    // magnitudes × 4 descriptors = 134217728 fields.
    totals.fields.fetch_add(2 * (end - first) * std::size(descriptors));
}

}  // namespace

int main(int argc, char** argv) {
    using namespace tolvane::test_support;
    const std::optional<BlockRange> range = block_range_of(argc, argv, 1, block_count, "format_exhaustive");
    // A bad range gives 2, distinct from the 1 that reports differences.
    if (!range) return 2;
    std::printf(
        "checking magnitudes %08llX..%08llX with both signs under ES10.2, F10.3, F10.1, F4.1 with %d "
        "threads\n",
        static_cast<unsigned long long>(std::uint64_t{range->first} << block_bits),
        static_cast<unsigned long long>((std::uint64_t{range->end} << block_bits) - 1), thread_count);
    std::fflush(stdout);
    Totals totals;
    // run_blocks joins its threads before it returns, so the references to totals stay valid and
    // the counts read afterwards are final. It calls the second function while holding the print
    // mutex, so that function must not take the mutex itself.
    const double seconds = run_blocks(
        *range, thread_count, 1, [&](std::uint32_t block) { check_block(block, totals); },
        [&] { return totals.differences.load(); });
    const std::uint64_t differences = totals.differences.load();
    // The extra bit in the shift counts both signs: all 128 blocks give 128 × 2^25 = 4294967296
    // patterns.
    std::printf("SUMMARY: %llu fields of %llu patterns checked, %llu differences, %.0f s\n",
                static_cast<unsigned long long>(totals.fields.load()),
                static_cast<unsigned long long>(std::uint64_t{range->end - range->first} << (block_bits + 1)),
                static_cast<unsigned long long>(differences), seconds);
    return differences == 0 ? 0 : 1;
}
