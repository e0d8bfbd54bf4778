// Time per field of the free-form reader on typical inputs, against
// std::from_chars<float> and strtof reading the same numbers from the same
// 256-character blank-padded text (from_chars and strtof know no repeat
// counts, D exponents or logical words, so they get the plain equivalent).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>
#include <string>
#include <vector>

#include "input/field_text.h"
#include "input/read_free_form_real.h"

namespace {

struct TypicalInput {
    const char* field;      // as typed into the dialog
    const char* plain;      // the same number for the reference conversions
};

constexpr std::array<TypicalInput, 5> typical_inputs = {{
    {"45.5", "45.5"},
    {"  1.5D-2", "  1.5e-2"},
    {"12000", "12000"},
    {"2*7.5", "7.5"},
    {"T", "-1"},
}};

void read_free_form_real_bench(benchmark::State& state) {
    const TypicalInput& input = typical_inputs[static_cast<std::size_t>(state.range(0))];
    const tolvane::FieldText field = tolvane::field_text_from(input.field);
    state.SetLabel(input.field);
    for (auto _ : state) {
        float target = 0.0f;
        benchmark::DoNotOptimize(field);
        benchmark::DoNotOptimize(tolvane::read_free_form_real(field, target));
        benchmark::DoNotOptimize(target);
    }
}

// from_chars does not skip blanks: it starts at the number and may run to the
// end of the field, stopping at the first blank.
void from_chars_bench(benchmark::State& state) {
    const TypicalInput& input = typical_inputs[static_cast<std::size_t>(state.range(0))];
    const tolvane::FieldText field = tolvane::field_text_from(input.plain);
    const std::size_t start = field.view().find_first_not_of(' ');
    state.SetLabel(input.plain);
    for (auto _ : state) {
        float target = 0.0f;
        benchmark::DoNotOptimize(field);
        const char* first = field.chars.data() + start;
        benchmark::DoNotOptimize(std::from_chars(first, field.chars.data() + field.chars.size(), target));
        benchmark::DoNotOptimize(target);
    }
}

// strtof needs a terminating NUL after the 256 characters; it skips the
// leading blanks itself.
void strtof_bench(benchmark::State& state) {
    const TypicalInput& input = typical_inputs[static_cast<std::size_t>(state.range(0))];
    std::string text(tolvane::field_text_from(input.plain).view());
    state.SetLabel(input.plain);
    for (auto _ : state) {
        benchmark::DoNotOptimize(text.data());
        char* end = nullptr;
        benchmark::DoNotOptimize(std::strtof(text.c_str(), &end));
        benchmark::DoNotOptimize(end);
    }
}

// The machine is shared, so every case is repeated and the fastest
// repetition, the one least disturbed by other work, is the one to compare.
double fastest(const std::vector<double>& times) { return *std::min_element(times.begin(), times.end()); }

void typical_cases(benchmark::internal::Benchmark* bench) {
    bench->DenseRange(0, typical_inputs.size() - 1)
        ->Repetitions(12)
        ->MinTime(0.05)
        ->ComputeStatistics("min", fastest)
        ->ReportAggregatesOnly(true);
}

BENCHMARK(read_free_form_real_bench)->Apply(typical_cases);
BENCHMARK(from_chars_bench)->Apply(typical_cases);
BENCHMARK(strtof_bench)->Apply(typical_cases);

}  // namespace

BENCHMARK_MAIN();
