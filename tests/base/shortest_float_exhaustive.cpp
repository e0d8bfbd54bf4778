// Writes every 32-bit pattern with write_shortest and compares the text with
// the reference (std::to_chars, the fewest digits for long integers).
// Usage: shortest_float_exhaustive [first_block [end_block]] with blocks of
// 2^24 patterns, 0..256; prints progress and ends with a summary line. Exit
// status 1 when any text differs.
#include <atomic>
#include <bit>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/shortest_float.h"
#include "tests/base/shortest_float_reference.h"

namespace {

constexpr std::uint32_t block_bits = 24;
constexpr std::uint32_t block_count = 256;
constexpr int thread_count = 2;

std::mutex print_mutex;

struct Totals {
    std::atomic<std::uint32_t> next_block{0};
    std::atomic<std::uint32_t> blocks_done{0};
    std::atomic<std::uint64_t> differences{0};
};

void check_block(std::uint32_t block, Totals& totals) {
    char text[tolvane::shortest_float_buffer_size];
    const std::uint64_t first = std::uint64_t{block} << block_bits;
    const std::uint64_t end = first + (std::uint64_t{1} << block_bits);
    for (std::uint64_t pattern = first; pattern < end; ++pattern) {
        const auto bits = static_cast<std::uint32_t>(pattern);
        const float value = std::bit_cast<float>(bits);
        const std::string ours(text, tolvane::write_shortest(text, value));
        const std::string expected = tolvane::test_support::reference_shortest(value);
        if (ours == expected) continue;
        if (totals.differences.fetch_add(1) < 20) {
            std::lock_guard lock(print_mutex);
            std::printf("DIFFERENCE %08X: got |%s| expected |%s|\n", bits, ours.c_str(), expected.c_str());
            std::fflush(stdout);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::uint32_t first_block =
        argc > 1 ? static_cast<std::uint32_t>(std::strtoul(argv[1], nullptr, 10)) : 0;
    const std::uint32_t end_block =
        argc > 2 ? static_cast<std::uint32_t>(std::strtoul(argv[2], nullptr, 10)) : block_count;
    if (first_block > end_block || end_block > block_count) {
        std::fprintf(stderr, "usage: shortest_float_exhaustive [first_block [end_block]] (blocks 0..256)\n");
        return 2;
    }
    Totals totals;
    totals.next_block = first_block;
    const std::uint32_t blocks = end_block - first_block;
    const auto start = std::chrono::steady_clock::now();
    const auto seconds_since_start = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    std::printf("writing patterns %08llX..%08llX as their shortest decimals with %d threads\n",
                static_cast<unsigned long long>(std::uint64_t{first_block} << block_bits),
                static_cast<unsigned long long>((std::uint64_t{end_block} << block_bits) - 1), thread_count);
    std::fflush(stdout);

    auto worker = [&]() {
        for (;;) {
            const std::uint32_t block = totals.next_block.fetch_add(1);
            if (block >= end_block) return;
            check_block(block, totals);
            const std::uint32_t done = totals.blocks_done.fetch_add(1) + 1;
            if (done % 16 != 0 && done != blocks) continue;
            const double seconds = seconds_since_start();
            std::lock_guard lock(print_mutex);
            std::printf("%u/%u blocks done, %llu differences so far, %.0f s elapsed, about %.0f s left\n",
                        done, blocks, static_cast<unsigned long long>(totals.differences.load()), seconds,
                        seconds / done * (blocks - done));
            std::fflush(stdout);
        }
    };
    std::vector<std::thread> threads;
    for (int i = 0; i < thread_count; ++i) threads.emplace_back(worker);
    for (std::thread& t : threads) t.join();

    const std::uint64_t differences = totals.differences.load();
    std::printf("SUMMARY: %llu patterns checked, %llu differences, %.0f s\n",
                static_cast<unsigned long long>(std::uint64_t{blocks} << block_bits),
                static_cast<unsigned long long>(differences), seconds_since_start());
    return differences == 0 ? 0 : 1;
}
