#pragma once

// Paired timing on a shared machine: our code and its reference run in
// alternating batches inside one loop, so that a burst of other work slows
// both sides of a pair alike, and the ratio reported is the median of the
// per-pair ratios. Which side goes first alternates too, so neither side
// always runs on the caches the other has just warmed.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <vector>

#include "bench/median.h"

namespace bench_support {

template <class Batch>
double seconds_of(Batch& batch) {
    const auto start = std::chrono::steady_clock::now();
    batch();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Each iteration of the state is one pair: a batch of ours and a batch of the
// reference, each making `calls_per_batch` calls. Counters: `ratio`, the
// median of ours / reference over the pairs, and the medians of each side's
// time per call in nanoseconds.
template <class Ours, class Reference>
void run_paired(benchmark::State& state, std::size_t calls_per_batch, Ours ours, Reference reference) {
    std::vector<double> ratios;
    std::vector<double> ours_seconds;
    std::vector<double> reference_seconds;
    bool ours_first = true;
    for (auto _ : state) {
        double ours_time;
        double reference_time;
        if (ours_first) {
            ours_time = seconds_of(ours);
            reference_time = seconds_of(reference);
        } else {
            reference_time = seconds_of(reference);
            ours_time = seconds_of(ours);
        }
        ours_first = !ours_first;
        ratios.push_back(ours_time / reference_time);
        ours_seconds.push_back(ours_time);
        reference_seconds.push_back(reference_time);
    }
    const double per_call_ns = 1e9 / static_cast<double>(calls_per_batch);
    state.counters["ratio"] = median(ratios);
    state.counters["ours_ns"] = median(ours_seconds) * per_call_ns;
    state.counters["reference_ns"] = median(reference_seconds) * per_call_ns;
}

}  // namespace bench_support
