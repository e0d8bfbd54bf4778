// Field rendering against the standard library's precision conversions on the
// same values: ES10.2 against std::to_chars(scientific, 2) and "%.2e", F10.3
// against std::to_chars(fixed, 3) and "%.3f". Ratios are read from one run.
#include <benchmark/benchmark.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <vector>

#include "format/render.h"

namespace {

constexpr std::size_t value_count = 4096;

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

void ours_ES10_2(benchmark::State& state) {
    char field[16];
    for (auto _ : state) {
        for (float v : es_values) {
            tolvane::render_scientific(v, 10, 2, field);
            benchmark::DoNotOptimize(field);
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * es_values.size()));
}

void to_chars_scientific_2(benchmark::State& state) {
    char text[64];
    for (auto _ : state) {
        for (float v : es_values) {
            auto result = std::to_chars(text, text + sizeof text, v, std::chars_format::scientific, 2);
            benchmark::DoNotOptimize(result);
            benchmark::DoNotOptimize(text);
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * es_values.size()));
}

void snprintf_e_2(benchmark::State& state) {
    char text[64];
    for (auto _ : state) {
        for (float v : es_values) {
            benchmark::DoNotOptimize(std::snprintf(text, sizeof text, "%.2e", static_cast<double>(v)));
            benchmark::DoNotOptimize(text);
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * es_values.size()));
}

void ours_F10_3(benchmark::State& state) {
    char field[16];
    for (auto _ : state) {
        for (float v : f_values) {
            tolvane::render_fixed(v, 10, 3, field);
            benchmark::DoNotOptimize(field);
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * f_values.size()));
}

void to_chars_fixed_3(benchmark::State& state) {
    char text[64];
    for (auto _ : state) {
        for (float v : f_values) {
            auto result = std::to_chars(text, text + sizeof text, v, std::chars_format::fixed, 3);
            benchmark::DoNotOptimize(result);
            benchmark::DoNotOptimize(text);
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * f_values.size()));
}

void snprintf_f_3(benchmark::State& state) {
    char text[64];
    for (auto _ : state) {
        for (float v : f_values) {
            benchmark::DoNotOptimize(std::snprintf(text, sizeof text, "%.3f", static_cast<double>(v)));
            benchmark::DoNotOptimize(text);
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * f_values.size()));
}

BENCHMARK(ours_ES10_2);
BENCHMARK(to_chars_scientific_2);
BENCHMARK(snprintf_e_2);
BENCHMARK(ours_F10_3);
BENCHMARK(to_chars_fixed_3);
BENCHMARK(snprintf_f_3);

}  // namespace

BENCHMARK_MAIN();
