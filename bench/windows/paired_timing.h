#pragma once

// Paired timing for the Windows programs, which have no Google Benchmark: the
// same scheme as bench/paired_ratio.h. Ours and the reference run in
// alternating turns inside one loop, which side goes first alternates too,
// and the ratio is the median of the per-pair ratios, so that load on the
// machine (or on Wine's server) moves both sides of a pair alike. Time comes
// from the performance counter.
#include <windows.h>

#include <cstddef>
#include <vector>

#include "bench/median.h"

namespace bench_support {

inline double counter_seconds() {
    static const double ticks_per_second = [] {
        LARGE_INTEGER frequency;
        QueryPerformanceFrequency(&frequency);
        return static_cast<double>(frequency.QuadPart);
    }();
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart) / ticks_per_second;
}

template <class Work>
double seconds_of(Work& work) {
    const double start = counter_seconds();
    work();
    return counter_seconds() - start;
}

struct PairedTimes {
    double ratio = 0.0;              // median of ours / reference over the pairs
    double ours_seconds = 0.0;       // median time of one turn of ours
    double reference_seconds = 0.0;  // median time of one turn of the reference
};

// `ours` and `reference` each run one turn and return the seconds it took
// (seconds_of for plain work; a turn that must clean up after itself times
// only its own part).
template <class Ours, class Reference>
PairedTimes time_in_pairs(std::size_t pairs, Ours ours, Reference reference) {
    std::vector<double> ratios;
    std::vector<double> ours_seconds;
    std::vector<double> reference_seconds;
    for (std::size_t pair = 0; pair < pairs; ++pair) {
        double ours_time;
        double reference_time;
        if (pair % 2 == 0) {
            ours_time = ours();
            reference_time = reference();
        } else {
            reference_time = reference();
            ours_time = ours();
        }
        ratios.push_back(ours_time / reference_time);
        ours_seconds.push_back(ours_time);
        reference_seconds.push_back(reference_time);
    }
    return {median(ratios), median(ours_seconds), median(reference_seconds)};
}

}  // namespace bench_support
