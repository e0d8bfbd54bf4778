// compute_screening per call, against its floor: the two logarithms and the
// power it cannot avoid, on the same inputs.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "model/screening.h"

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

void BM_ComputeScreening(benchmark::State& state) {
    const std::vector<ScreeningInputs> inputs = varied_inputs();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(tolvane::compute_screening(inputs[i]));
        i = (i + 1) % inputs.size();
    }
}
BENCHMARK(BM_ComputeScreening);

void BM_FloorTwoLogsAndAPower(benchmark::State& state) {
    const std::vector<ScreeningInputs> inputs = varied_inputs();
    std::size_t i = 0;
    for (auto _ : state) {
        const ScreeningInputs& in = inputs[i];
        const double k = std::log10(static_cast<double>(in.koc) + 5.0);
        const double index = std::log10(static_cast<double>(in.half_life) - 5.0) * (4.0 - k);
        benchmark::DoNotOptimize(std::pow(10.0, 0.61 * index - 2.241));
        i = (i + 1) % inputs.size();
    }
}
BENCHMARK(BM_FloorTwoLogsAndAPower);

}  // namespace

BENCHMARK_MAIN();
