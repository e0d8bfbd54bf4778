// Writes model/elementary_tables.h: the constants and tables of the model's
// correctly rounded log10 and exp10, each computed with 400-bit MPFR
// arithmetic and rounded once to its stored form.
//
//     elementary_tables > model/elementary_tables.h
//
// The model test suite runs this program and compares its output with the
// header in the tree, so the two cannot drift apart.
#include <gmp.h>
#include <mpfr.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <initializer_list>

namespace {

constexpr mpfr_prec_t working_bits = 400;

struct Big {
    mpfr_t v;
    Big() { mpfr_init2(v, working_bits); }
    Big(const Big&) = delete;
    Big& operator=(const Big&) = delete;
    ~Big() { mpfr_clear(v); }
};

std::string hex(double d) {
    char text[64];
    std::snprintf(text, sizeof text, "%a", d);
    return text;
}

// v rounded to nearest with `bits` significant bits.
double rounded_to_bits(const mpfr_t v, mpfr_prec_t bits) {
    mpfr_t r;
    mpfr_init2(r, bits);
    mpfr_set(r, v, MPFR_RNDN);
    const double d = mpfr_get_d(r, MPFR_RNDN);
    mpfr_clear(r);
    return d;
}

// hi + lo, each rounded to nearest: hi to `hi_bits`, lo to 53 bits.
std::string double_double(const mpfr_t v, mpfr_prec_t hi_bits = 53) {
    const double hi = rounded_to_bits(v, hi_bits);
    Big rest;
    mpfr_sub_d(rest.v, v, hi, MPFR_RNDN);
    return "{" + hex(hi) + ", " + hex(mpfr_get_d(rest.v, MPFR_RNDN)) + "}";
}

// v * 2^192 rounded to the nearest integer, as four 64-bit two's complement limbs.
std::string wide_fixed(const mpfr_t v) {
    Big scaled;
    mpfr_mul_2si(scaled.v, v, 192, MPFR_RNDN);
    mpz_t z, modulus;
    mpz_init(z);
    mpz_init(modulus);
    mpfr_get_z(z, scaled.v, MPFR_RNDN);
    mpz_ui_pow_ui(modulus, 2, 256);
    mpz_mod(z, z, modulus);  // two's complement
    std::string out = "{{";
    for (int limb = 0; limb < 4; ++limb) {
        char text[32];
        // mpz_getlimbn gives 0 past the highest limb in use.
        std::snprintf(text, sizeof text, "0x%016llxu",
                      static_cast<unsigned long long>(mpz_getlimbn(z, limb)));
        out += text;
        out += limb < 3 ? ", " : "}}";
    }
    mpz_clear(z);
    mpz_clear(modulus);
    return out;
}

// hi + lo with hi rounded to nearest on the multiples of 2^-`grid_bits`, lo to 53 bits.
std::string double_double_on_grid(const mpfr_t v, int grid_bits) {
    Big on_grid;
    mpfr_mul_2si(on_grid.v, v, grid_bits, MPFR_RNDN);
    mpfr_rint(on_grid.v, on_grid.v, MPFR_RNDN);
    mpfr_div_2si(on_grid.v, on_grid.v, grid_bits, MPFR_RNDN);
    const double hi = mpfr_get_d(on_grid.v, MPFR_RNDN);
    Big rest;
    mpfr_sub_d(rest.v, v, hi, MPFR_RNDN);
    return "{" + hex(hi) + ", " + hex(mpfr_get_d(rest.v, MPFR_RNDN)) + "}";
}

void constant(const char* type, const char* name, const std::string& value, const char* comment) {
    std::printf("// %s\ninline constexpr %s %s = %s;\n", comment, type, name, value.c_str());
}

void log10_of_two(mpfr_t v) {
    mpfr_set_ui(v, 2, MPFR_RNDN);
    mpfr_log10(v, v, MPFR_RNDN);
}

void print_log10_table() {
    std::printf(
        "// Indexed by the top 8 fraction bits i of m in [1, 2): r (log10_reciprocals) has\n"
        "// at most 9 fraction bits and |m r - 1| <= 2^-8, so m r - 1 is exact in a double.\n"
        "// Entries from 128 on belong to the next exponent: their `log10_minus_logs` is\n"
        "// -log10(2 r). The first and last entries (r = 1 and r = 1/2) add nothing, so\n"
        "// arguments next to 1 keep their full relative accuracy.\n"
        "// The high parts of `log10_minus_logs` are multiples of 2^-43, like every\n"
        "// multiple of log10_of_2.hi, so E log10_of_2.hi + hi is exact for any exponent E.\n"
        "// The fast and the slow stage read separate arrays, so the fast one's stay small.\n");
    std::string reciprocals = "inline constexpr double log10_reciprocals[256] = {\n";
    std::string minus_logs = "inline constexpr DoubleDouble log10_minus_logs[256] = {\n";
    std::string minus_logs_wide = "inline constexpr WideFixed log10_minus_logs_wide[256] = {\n";
    for (int i = 0; i < 256; ++i) {
        double r;
        if (i == 0) {
            r = 1.0;
        } else if (i == 255) {
            r = 0.5;
        } else {
            const double centre = 1.0 + (i + 0.5) / 256.0;
            r = static_cast<double>(static_cast<long>(512.0 / centre + 0.5)) / 512.0;
        }
        for (const double m : {1.0 + i / 256.0, 1.0 + (i + 1) / 256.0}) {
            const double z = m * r - 1.0;  // exact: at most 61 fraction bits, here in long form
            Big exact;
            mpfr_set_d(exact.v, m, MPFR_RNDN);
            mpfr_mul_d(exact.v, exact.v, r, MPFR_RNDN);
            mpfr_sub_ui(exact.v, exact.v, 1, MPFR_RNDN);
            if (mpfr_cmpabs_ui(exact.v, 0) > 0 && mpfr_get_exp(exact.v) > -7) {  // |z| > 2^-8
                std::fprintf(stderr, "entry %d: |m r - 1| above 2^-8 (%g)\n", i, z);
                std::exit(1);
            }
        }
        Big minus_log;
        mpfr_set_d(minus_log.v, i >= 128 ? 2.0 * r : r, MPFR_RNDN);
        mpfr_log10(minus_log.v, minus_log.v, MPFR_RNDN);
        mpfr_neg(minus_log.v, minus_log.v, MPFR_RNDN);
        reciprocals += "    " + hex(r) + ",\n";
        minus_logs += "    " + double_double_on_grid(minus_log.v, 43) + ",\n";
        minus_logs_wide += "    " + wide_fixed(minus_log.v) + ",\n";
    }
    std::printf("%s};\n%s};\n%s};\n\n", reciprocals.c_str(), minus_logs.c_str(), minus_logs_wide.c_str());
}

void print_powers_of_two(const char* name, int denominator, const char* comment) {
    std::string values = "inline constexpr DoubleDouble " + std::string(name) + "[64] = {\n";
    std::string wide_values = "inline constexpr WideFixed " + std::string(name) + "_wide[64] = {\n";
    for (int i = 0; i < 64; ++i) {
        Big v;
        mpfr_set_si(v.v, i, MPFR_RNDN);
        mpfr_div_si(v.v, v.v, denominator, MPFR_RNDN);
        mpfr_exp2(v.v, v.v, MPFR_RNDN);
        values += "    " + double_double(v.v) + ",\n";
        wide_values += "    " + wide_fixed(v.v) + ",\n";
    }
    std::printf("// %s\n%s};\n%s};\n\n", comment, values.c_str(), wide_values.c_str());
}

}  // namespace

int main() {
    std::printf(
        "#pragma once\n\n"
        "// Generated by tools/elementary_tables.cpp (400-bit MPFR, each value rounded\n"
        "// once to nearest); do not edit by hand.\n\n"
        "#include \"model/double_double.h\"\n"
        "#include \"model/wide_fixed.h\"\n\n"
        "namespace tolvane {\n\n");

    Big v;
    log10_of_two(v.v);
    constant("DoubleDouble", "log10_of_2", double_double(v.v, 42),
             "log10(2); hi has 42 significant bits, so hi times any exponent is exact");
    constant("WideFixed", "log10_of_2_wide", wide_fixed(v.v), "log10(2)");
    mpfr_div_ui(v.v, v.v, 4096, MPFR_RNDN);
    {
        const double first = rounded_to_bits(v.v, 30);
        Big rest;
        mpfr_sub_d(rest.v, v.v, first, MPFR_RNDN);
        const double second = mpfr_get_d(rest.v, MPFR_RNDN);
        mpfr_sub_d(rest.v, rest.v, second, MPFR_RNDN);
        const double third = mpfr_get_d(rest.v, MPFR_RNDN);
        constant("double", "exp10_step_parts[3]",
                 "{" + hex(first) + ", " + hex(second) + ", " + hex(third) + "}",
                 "log10(2) / 4096 as three parts; the first has 30 significant bits, so\n"
                 "// its product with any reduction count below 2^23 is exact");
    }
    constant("WideFixed", "exp10_step_wide", wide_fixed(v.v), "log10(2) / 4096");

    mpfr_set_ui(v.v, 10, MPFR_RNDN);
    mpfr_log(v.v, v.v, MPFR_RNDN);
    constant("DoubleDouble", "ln10", double_double(v.v), "ln(10)");
    constant("WideFixed", "ln10_wide", wide_fixed(v.v), "ln(10)");
    Big inverse;
    mpfr_ui_div(inverse.v, 1, v.v, MPFR_RNDN);
    constant("DoubleDouble", "inverse_ln10", double_double(inverse.v), "1 / ln(10)");
    constant("WideFixed", "inverse_ln10_wide", wide_fixed(inverse.v), "1 / ln(10)");
    mpfr_div_ui(inverse.v, inverse.v, 3, MPFR_RNDN);
    constant("DoubleDouble", "inverse_ln10_third", double_double(inverse.v),
             "1 / (3 ln(10)), the cubic coefficient of log1p(z) / ln(10)");
    mpfr_set_ui(v.v, 10, MPFR_RNDN);
    mpfr_log2(v.v, v.v, MPFR_RNDN);
    mpfr_mul_ui(v.v, v.v, 4096, MPFR_RNDN);
    constant("double", "log2_10_times_4096", hex(mpfr_get_d(v.v, MPFR_RNDN)),
             "4096 log2(10), only to choose the reduction count");
    std::printf("\n");

    print_log10_table();
    print_powers_of_two("coarse_powers_of_two", 64, "2^(a / 64) for a = 0 .. 63");
    print_powers_of_two("fine_powers_of_two", 4096, "2^(b / 4096) for b = 0 .. 63");
    std::printf("}  // namespace tolvane\n");
    return 0;
}
