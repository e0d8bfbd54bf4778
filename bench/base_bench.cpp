// The shortest decimal of a float (write_shortest) against std::to_chars(float)
// on the same values: a batch's results table mix (short decimals as tables
// give them and full-precision results of the model) and random bit patterns
// over the whole float range. Each row times ours and the reference in
// alternating batches; its `ratio` counter is the median of the per-pair
// ratios ours / reference.
#include <benchmark/benchmark.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "base/shortest_float.h"
#include "paired_ratio.h"

namespace {

constexpr std::size_t value_count = 4096;
constexpr int pair_count = 301;

// Half of them what a table holds (rates, counts, Koc, half-lives: few
// digits), half what the model computes from them (every digit of a float,
// from 1e-9 to 1e6).
std::vector<float> results_table_values() {
    const float typed[] = {0.25f, 3.0f, 7500.0f, 45.5f, 1.2345678e-05f, 0.0123f, 2.0f, 0.5f, 120.0f, 1.5f};
    std::mt19937 random(11);
    std::uniform_real_distribution<float> mantissa(1.0f, 10.0f);
    std::vector<float> values;
    for (std::size_t i = 0; i < value_count; ++i) {
        if (i % 2 == 0) {
            values.push_back(typed[random() % std::size(typed)]);
        } else {
            const int decade = static_cast<int>(random() % 16) - 9;
            values.push_back(mantissa(random) * std::pow(10.0f, static_cast<float>(decade)));
        }
    }
    return values;
}

// Any finite float, both signs, every exponent alike.
std::vector<float> random_pattern_values() {
    std::mt19937 random(5);
    std::vector<float> values;
    while (values.size() < value_count) {
        const float value = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
        if (std::isfinite(value)) values.push_back(value);
    }
    return values;
}

const std::vector<float> table_values = results_table_values();
const std::vector<float> pattern_values = random_pattern_values();

template <class Convert>
auto batch_over(const std::vector<float>& values, Convert convert) {
    return [&values, convert] {
        char text[64];
        for (const float v : values) {
            benchmark::DoNotOptimize(convert(v, text));
            benchmark::ClobberMemory();
        }
    };
}

const auto ours = [](float v, char* out) { return tolvane::write_shortest(out, v); };
const auto reference = [](float v, char* out) { return std::to_chars(out, out + 64, v).ptr; };

void paired(benchmark::State& state, const std::vector<float>& values) {
    bench_support::run_paired(state, values.size(), batch_over(values, ours), batch_over(values, reference));
}

void shortest_results_mix_vs_to_chars(benchmark::State& state) { paired(state, table_values); }
void shortest_random_patterns_vs_to_chars(benchmark::State& state) { paired(state, pattern_values); }

BENCHMARK(shortest_results_mix_vs_to_chars)->Iterations(pair_count)->Unit(benchmark::kMicrosecond);
BENCHMARK(shortest_random_patterns_vs_to_chars)->Iterations(pair_count)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
