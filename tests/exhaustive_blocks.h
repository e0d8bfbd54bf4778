#pragma once

// The frame of the exhaustive programs: every 32-bit pattern (or a range of
// blocks of them) checked on several threads, each block on one thread, with
// a progress line now and then and the time taken at the end.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace tolvane::test_support {

struct BlockRange {
    std::uint32_t first = 0;
    std::uint32_t end = 0;  // one past the last block
};

// "[first_block [end_block]]" from argv[first_argument] on, of blocks
// 0..block_count; none (after a usage line naming `program`) when they do not
// fit.
inline std::optional<BlockRange> block_range_of(int argc, char** argv, int first_argument,
                                                std::uint32_t block_count, const char* program) {
    const auto argument = [&](int i, std::uint32_t otherwise) {
        return argc > i ? static_cast<std::uint32_t>(std::strtoul(argv[i], nullptr, 10)) : otherwise;
    };
    const BlockRange range{argument(first_argument, 0), argument(first_argument + 1, block_count)};
    if (range.first > range.end || range.end > block_count) {
        std::fprintf(stderr, "usage: %s [first_block [end_block]] (blocks 0..%u)\n", program, block_count);
        return std::nullopt;
    }
    return range;
}

// Keeps lines printed by different threads whole.
inline std::mutex& print_mutex() {
    static std::mutex mutex;
    return mutex;
}

// Calls check(block) for every block of the range on `threads` threads. After
// every `progress_every`-th block done, and the last, prints how many are
// done, the differences so far (`differences()`) and the time left. Returns
// the seconds taken.
inline double run_blocks(BlockRange range, int threads, std::uint32_t progress_every,
                         const std::function<void(std::uint32_t)>& check,
                         const std::function<std::uint64_t()>& differences) {
    std::atomic<std::uint32_t> next_block{range.first};
    std::atomic<std::uint32_t> blocks_done{0};
    const std::uint32_t blocks = range.end - range.first;
    const auto start = std::chrono::steady_clock::now();
    const auto seconds_since_start = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    const auto work = [&] {
        for (;;) {
            const std::uint32_t block = next_block.fetch_add(1);
            if (block >= range.end) return;
            check(block);
            const std::uint32_t done = blocks_done.fetch_add(1) + 1;
            if (done % progress_every != 0 && done != blocks) continue;
            const double seconds = seconds_since_start();
            const std::lock_guard lock(print_mutex());
            std::printf("%u/%u blocks done, %llu differences so far, %.0f s elapsed, about %.0f s left\n",
                        done, blocks, static_cast<unsigned long long>(differences()), seconds,
                        seconds / done * (blocks - done));
            std::fflush(stdout);
        }
    };
    std::vector<std::thread> workers;
    for (int i = 0; i < threads; ++i) workers.emplace_back(work);
    for (std::thread& worker : workers) worker.join();
    return seconds_since_start();
}

}  // namespace tolvane::test_support
