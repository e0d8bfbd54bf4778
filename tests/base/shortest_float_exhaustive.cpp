// Writes every 32-bit pattern with write_shortest and compares the text with
// the reference (std::to_chars, the fewest digits for long integers).
// Usage: shortest_float_exhaustive [first_block [end_block]] with blocks of
// 2^24 patterns, 0..256; prints progress and ends with a summary line. Exit
// status 1 when any text differs.
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <optional>
#include <string>

#include "base/shortest_float.h"
#include "tests/base/shortest_float_reference.h"
#include "tests/exhaustive_blocks.h"

namespace {

// The two constants belong together: 256 blocks of 2^24 patterns make exactly 2^32, so changing
// one alone leaves patterns out or repeats them.
constexpr std::uint32_t block_bits = 24;
constexpr std::uint32_t block_count = 256;
constexpr int thread_count = 2;

// Runs on several threads at once; the counter is the only data they share here, and the text
// buffer is local to the call.
void check_block(std::uint32_t block, std::atomic<std::uint64_t>& differences) {
    char text[tolvane::shortest_float_buffer_size];
    // 64 bits are needed because the last block ends at 2^32. In 32 bits that end would wrap to 0
    // and the block would be passed over unchecked.
    const std::uint64_t first = std::uint64_t{block} << block_bits;
    const std::uint64_t end = first + (std::uint64_t{1} << block_bits);
    for (std::uint64_t pattern = first; pattern < end; ++pattern) {
        const auto bits = static_cast<std::uint32_t>(pattern);
        const float value = std::bit_cast<float>(bits);
        const std::string ours(text, tolvane::write_shortest(text, value));
        const std::string expected = tolvane::test_support::reference_shortest(value);
        if (ours == expected) continue;
        // fetch_add returns the count before adding, so 20 differences at most are printed over
        // all threads together, while the rest are still counted.
        if (differences.fetch_add(1) < 20) {
            const std::lock_guard lock(tolvane::test_support::print_mutex());
            std::printf("DIFFERENCE %08X: got |%s| expected |%s|\n", bits, ours.c_str(), expected.c_str());
            std::fflush(stdout);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    using namespace tolvane::test_support;
    const std::optional<BlockRange> range =
        block_range_of(argc, argv, 1, block_count, "shortest_float_exhaustive");
    // Status 2 keeps a run that checked nothing apart from status 1, which means differences were
    // found.
    if (!range) return 2;
    // The end block is exclusive, hence the minus 1: a full run prints 00000000..FFFFFFFF.
    std::printf("writing patterns %08llX..%08llX as their shortest decimals with %d threads\n",
                static_cast<unsigned long long>(std::uint64_t{range->first} << block_bits),
                static_cast<unsigned long long>((std::uint64_t{range->end} << block_bits) - 1), thread_count);
    std::fflush(stdout);
    std::atomic<std::uint64_t> differences{0};
    const double seconds = run_blocks(
        *range, thread_count, 16, [&](std::uint32_t block) { check_block(block, differences); },
        [&] { return differences.load(); });
    std::printf("SUMMARY: %llu patterns checked, %llu differences, %.0f s\n",
                static_cast<unsigned long long>(std::uint64_t{range->end - range->first} << block_bits),
                static_cast<unsigned long long>(differences.load()), seconds);
    return differences == 0 ? 0 : 1;
}
