// compute_screening with the model's own correctly rounded log10 and 10^y,
// against the same steps on the C library's log10 and pow(10, y), paired in
// one run: batches of ours and of the reference alternate, and the counters
// give the median of the per-pair time ratios (ours / C library). The two
// functions on their own are paired the same way.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>
#include <map>

#include "model/exp10.h"
#include "model/log10.h"
#include "model/screening.h"
#include "model/screening_formula.h"

namespace {

using tolvane::ScreeningInputs;
using Clock = std::chrono::steady_clock;

std::vector<ScreeningInputs> varied_inputs() {
    std::vector<ScreeningInputs> inputs;
    const float half_lives[] = {3.0f, 6.0f, 20.0f, 45.5f, 1500.0f, 1800.0f};
    for (int i = 0; i < 1024; ++i) {
        inputs.push_back({0.5f + 0.01f * static_cast<float>(i % 97), 1.0f + static_cast<float>(i % 5),
                          1.0f + 13.0f * static_cast<float>(i), half_lives[i % 6]});
    }
    return inputs;
}

const std::vector<ScreeningInputs> inputs = varied_inputs();

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Seconds for one pass of f over every input.
template <typename F>
double batch_seconds(F f) {
    const auto start = Clock::now();
    for (const ScreeningInputs& in : inputs) {
        benchmark::DoNotOptimize(f(in));
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// One pair per iteration, the order alternating, ratios ours / reference.
template <typename Ours, typename Reference>
void run_paired(benchmark::State& state, Ours ours, Reference reference) {
    std::vector<double> ours_s, reference_s, ratios;
    bool ours_first = true;
    for (auto _ : state) {
        double a, b;
        if (ours_first) {
            a = batch_seconds(ours);
            b = batch_seconds(reference);
        } else {
            b = batch_seconds(reference);
            a = batch_seconds(ours);
        }
        ours_first = !ours_first;
        ours_s.push_back(a);
        reference_s.push_back(b);
        ratios.push_back(a / b);
    }
    const double per_call = 1e9 / static_cast<double>(inputs.size());
    state.counters["ours_ns"] = median(ours_s) * per_call;
    state.counters["c_library_ns"] = median(reference_s) * per_call;
    state.counters["time_ratio"] = median(ratios);
}

double c_log10(double x) {
    return std::log10(x);
}

double c_power_of_ten(double y) {
    return std::pow(10.0, y);
}

void BM_ComputeScreeningAgainstCLibrary(benchmark::State& state) {
    run_paired(
        state, [](const ScreeningInputs& in) { return tolvane::compute_screening(in); },
        [](const ScreeningInputs& in) { return tolvane::screening_with(in, c_log10, c_power_of_ten); });
}
BENCHMARK(BM_ComputeScreeningAgainstCLibrary);

// log10(koc + 5), the first of the model's calls, on its own.
void BM_Log10AgainstCLibrary(benchmark::State& state) {
    run_paired(
        state, [](const ScreeningInputs& in) { return tolvane::correctly_rounded_log10(double{in.koc} + 5.0); },
        [](const ScreeningInputs& in) { return std::log10(double{in.koc} + 5.0); });
}
BENCHMARK(BM_Log10AgainstCLibrary);

// 10^y over the model's factors for these inputs' indices.
void BM_Exp10AgainstCLibraryPow(benchmark::State& state) {
    const auto exponent = [](const ScreeningInputs& in) {
        return 0.61 * tolvane::compute_screening(in).leaching_index - 2.241;
    };
    std::vector<double> exponents;
    for (const ScreeningInputs& in : inputs) {
        exponents.push_back(exponent(in));
    }
    // Each input finds its exponent by its position in `inputs`.
    run_paired(
        state, [&](const ScreeningInputs& in) { return tolvane::correctly_rounded_exp10(exponents[&in - inputs.data()]); },
        [&](const ScreeningInputs& in) { return std::pow(10.0, exponents[&in - inputs.data()]); });
}
BENCHMARK(BM_Exp10AgainstCLibraryPow);

}  // namespace

BENCHMARK_MAIN();
