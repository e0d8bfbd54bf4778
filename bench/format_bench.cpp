// Field rendering against the standard library's precision conversions on the
// same values: ES10.2 against std::to_chars(scientific, 2) and "%.2e", F10.3
// against std::to_chars(fixed, 3) and "%.3f". Each row times ours and its
// reference in alternating batches over the same values; its `ratio` counter
// is the median of the per-pair ratios ours / reference.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <vector>
#include <algorithm>

#include "paired_ratio.h"
#include "format/render.h"

namespace {

constexpr std::size_t value_count = 4096;
constexpr int pair_count = 301;

// Varied floats: every decade of the float range, both signs, random digits.
std::vector<float> scientific_values() {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> mantissa(1.0f, 10.0f);
    std::vector<float> values;
    for (std::size_t i = 0; i < value_count; ++i) {
        const int decade = static_cast<int>(random() % 76) - 38;
        const float v = mantissa(random) * std::pow(10.0f, static_cast<float>(decade));
        values.push_back(i % 3 == 0 ? -v : v);
    }
    return values;
}

// Varied floats whose F10.3 fields show digits: 0.001 to 999999, both signs.
std::vector<float> fixed_values() {
    std::mt19937 random(3);
    std::uniform_real_distribution<float> mantissa(1.0f, 10.0f);
    std::vector<float> values;
    for (std::size_t i = 0; i < value_count; ++i) {
        const int decade = static_cast<int>(random() % 9) - 3;
        const float v = mantissa(random) * std::pow(10.0f, static_cast<float>(decade));
        values.push_back(i % 3 == 0 ? -v : v);
    }
    return values;
}

const std::vector<float> es_values = scientific_values();
const std::vector<float> f_values = fixed_values();

// One batch: every value of the set through one conversion.
template <class Convert>
auto batch_over(const std::vector<float>& values, Convert convert) {
    return [&values, convert] {
        char text[64];
        for (float v : values) {
            convert(v, text);
            benchmark::DoNotOptimize(text);
        }
    };
}

void paired(benchmark::State& state, const std::vector<float>& values, auto ours, auto reference) {
    bench_support::run_paired(state, values.size(), batch_over(values, ours), batch_over(values, reference));
}

const auto ours_es10_2 = [](float v, char* out) { tolvane::render_scientific(v, 10, 2, out); };
const auto ours_f10_3 = [](float v, char* out) { tolvane::render_fixed(v, 10, 3, out); };

void ES10_2_vs_to_chars(benchmark::State& state) {
    paired(state, es_values, ours_es10_2, [](float v, char* out) {
        benchmark::DoNotOptimize(std::to_chars(out, out + 64, v, std::chars_format::scientific, 2));
    });
}

void ES10_2_vs_snprintf(benchmark::State& state) {
    paired(state, es_values, ours_es10_2, [](float v, char* out) {
        benchmark::DoNotOptimize(std::snprintf(out, 64, "%.2e", static_cast<double>(v)));
    });
}

void F10_3_vs_to_chars(benchmark::State& state) {
    paired(state, f_values, ours_f10_3, [](float v, char* out) {
        benchmark::DoNotOptimize(std::to_chars(out, out + 64, v, std::chars_format::fixed, 3));
    });
}

void F10_3_vs_snprintf(benchmark::State& state) {
    paired(state, f_values, ours_f10_3, [](float v, char* out) {
        benchmark::DoNotOptimize(std::snprintf(out, 64, "%.3f", static_cast<double>(v)));
    });
}

BENCHMARK(ES10_2_vs_to_chars)->Iterations(pair_count)->Unit(benchmark::kMicrosecond);
BENCHMARK(ES10_2_vs_snprintf)->Iterations(pair_count)->Unit(benchmark::kMicrosecond);
BENCHMARK(F10_3_vs_to_chars)->Iterations(pair_count)->Unit(benchmark::kMicrosecond);
BENCHMARK(F10_3_vs_snprintf)->Iterations(pair_count)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
