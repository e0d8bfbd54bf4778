// Time per field of the free-form reader on typical inputs, against
// std::from_chars<float> and strtof reading the same numbers from the same
// 256-character blank-padded text (from_chars and strtof know no repeat
// counts, D exponents or logical words, so they get the plain equivalent).
// Each row times ours and its reference in alternating batches; its `ratio`
// counter is the median of the per-pair ratios ours / reference.
#include <benchmark/benchmark.h>

#include <array>
#include <charconv>
#include <cstdlib>
#include <string>
#include <string_view>

#include "paired_ratio.h"
#include "input/field_text.h"
#include "input/read_free_form_real.h"

namespace {

struct TypicalInput {
    const char* field;  // as typed into the dialog
    const char* plain;  // the same number for the reference conversions
};

constexpr std::array<TypicalInput, 5> typical_inputs = {{
    {"45.5", "45.5"},
    {"  1.5D-2", "  1.5e-2"},
    {"12000", "12000"},
    {"2*7.5", "7.5"},
    {"T", "-1"},
}};

constexpr std::size_t reads_per_batch = 2000;
constexpr int pair_count = 401;

const TypicalInput& input_of(const benchmark::State& state) {
    return typical_inputs[static_cast<std::size_t>(state.range(0))];
}

auto ours_batch(const tolvane::FieldText& field) {
    return [&field] {
        for (std::size_t i = 0; i < reads_per_batch; ++i) {
            float target = 0.0f;
            benchmark::DoNotOptimize(field);
            benchmark::DoNotOptimize(tolvane::read_free_form_real(field, target));
            benchmark::DoNotOptimize(target);
        }
    };
}

// from_chars does not skip blanks: it starts at the number and may run to the
// end of the field, stopping at the first blank.
void reader_vs_from_chars(benchmark::State& state) {
    const TypicalInput& input = input_of(state);
    const tolvane::FieldText field = tolvane::field_text_from(input.field);
    const tolvane::FieldText plain = tolvane::field_text_from(input.plain);
    const std::size_t start = plain.view().find_first_not_of(' ');
    state.SetLabel(input.field);
    bench_support::run_paired(state, reads_per_batch, ours_batch(field), [&plain, start] {
        for (std::size_t i = 0; i < reads_per_batch; ++i) {
            float target = 0.0f;
            benchmark::DoNotOptimize(plain);
            const char* first = plain.chars.data() + start;
            benchmark::DoNotOptimize(std::from_chars(first, plain.chars.data() + plain.chars.size(), target));
            benchmark::DoNotOptimize(target);
        }
    });
}

// strtof needs a terminating NUL after the 256 characters; it skips the
// leading blanks itself.
void reader_vs_strtof(benchmark::State& state) {
    const TypicalInput& input = input_of(state);
    const tolvane::FieldText field = tolvane::field_text_from(input.field);
    const std::string text(tolvane::field_text_from(input.plain).view());
    state.SetLabel(input.field);
    bench_support::run_paired(state, reads_per_batch, ours_batch(field), [&text] {
        for (std::size_t i = 0; i < reads_per_batch; ++i) {
            benchmark::DoNotOptimize(text.data());
            char* end = nullptr;
            benchmark::DoNotOptimize(std::strtof(text.c_str(), &end));
            benchmark::DoNotOptimize(end);
        }
    });
}

void typical_cases(benchmark::internal::Benchmark* bench) {
    bench->DenseRange(0, typical_inputs.size() - 1)->Iterations(pair_count)->Unit(benchmark::kMicrosecond);
}

BENCHMARK(reader_vs_from_chars)->Apply(typical_cases);
BENCHMARK(reader_vs_strtof)->Apply(typical_cases);

}  // namespace

BENCHMARK_MAIN();
