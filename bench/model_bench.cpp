// compute_screening with the model's own correctly rounded log10 and 10^y,
// against the same steps on the C library's log10 and pow(10, y), paired in
// one run: batches of ours and of the reference alternate, and the counters
// give the median of the per-pair time ratios (ours / C library). The two
// functions on their own are paired the same way.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench/paired_ratio.h"
#include "model/exp10.h"
#include "model/log10.h"
#include "model/screening.h"
#include "model/screening_formula.h"

namespace {

using tolvane::ScreeningInputs;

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

// One pass of f over every input, as a batch for the pairing.
template <typename F>
auto batch_over_inputs(F f) {
    return [f] {
        for (const ScreeningInputs& in : inputs) {
            benchmark::DoNotOptimize(f(in));
        }
    };
}

// One pair per iteration, the order alternating (bench/paired_ratio.h):
// `ratio` is the median of ours / C library.
template <typename Ours, typename Reference>
void run_paired(benchmark::State& state, Ours ours, Reference reference) {
    bench_support::run_paired(state, inputs.size(), batch_over_inputs(ours), batch_over_inputs(reference));
}

double c_log10(double x) { return std::log10(x); }

double c_power_of_ten(double y) { return std::pow(10.0, y); }

void BM_ComputeScreeningAgainstCLibrary(benchmark::State& state) {
    run_paired(
        state, [](const ScreeningInputs& in) { return tolvane::compute_screening(in); },
        [](const ScreeningInputs& in) { return tolvane::screening_with(in, c_log10, c_power_of_ten); });
}
BENCHMARK(BM_ComputeScreeningAgainstCLibrary);

// log10(koc + 5), the first of the model's calls, on its own.
void BM_Log10AgainstCLibrary(benchmark::State& state) {
    run_paired(
        state,
        [](const ScreeningInputs& in) { return tolvane::correctly_rounded_log10(double{in.koc} + 5.0); },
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
        state,
        [&](const ScreeningInputs& in) {
            return tolvane::correctly_rounded_exp10(exponents[&in - inputs.data()]);
        },
        [&](const ScreeningInputs& in) { return std::pow(10.0, exponents[&in - inputs.data()]); });
}
BENCHMARK(BM_Exp10AgainstCLibraryPow);

}  // namespace

BENCHMARK_MAIN();
