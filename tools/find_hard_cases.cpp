// Searches the model's arguments for the hardest cases of its log10 and 10^y:
// arguments whose result lies closest to a rounding boundary (halfway between
// two doubles). The model's own double-double stage screens every argument;
// the nearest candidates are measured again with 300-bit MPFR, and the
// hardest ones are printed as table rows for tests/model.
//
//     find_hard_cases > rows.txt
#include <mpfr.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <vector>
#include <memory>
#include <utility>

#include "model/exp10.h"
#include "model/log10.h"
#include "model/double_double.h"

namespace {

using tolvane::DoubleDouble;

struct Candidate {
    double argument;
    double result;    // correctly rounded, from MPFR
    double distance;  // to the nearest halfway point, in units of the last place
};

double ulp_of(double v) {
    const int biased = static_cast<int>((std::bit_cast<std::uint64_t>(v) >> 52) & 0x7ff);
    return std::ldexp(1.0, std::max(biased, 1) - 1075);
}

double screened_distance(DoubleDouble v) { return 0.5 - std::fabs(v.lo) / ulp_of(v.hi); }

// The exact distance, from 300-bit MPFR, and the correctly rounded result;
// `exp10` chooses the function.
double exact_distance(double argument, bool exp10, double& rounded) {
    mpfr_t exact, rest;
    mpfr_init2(exact, 300);
    mpfr_init2(rest, 300);
    mpfr_set_d(exact, argument, MPFR_RNDN);
    if (exp10) {
        mpfr_exp10(exact, exact, MPFR_RNDN);
    } else {
        mpfr_log10(exact, exact, MPFR_RNDN);
    }
    rounded = mpfr_get_d(exact, MPFR_RNDN);
    mpfr_sub_d(rest, exact, rounded, MPFR_RNDN);
    mpfr_div_d(rest, rest, ulp_of(rounded), MPFR_RNDN);
    const double distance = 0.5 - std::fabs(mpfr_get_d(rest, MPFR_RNDN));
    mpfr_clear(exact);
    mpfr_clear(rest);
    return distance;
}

// Floats from `first` to `last` (bit patterns of non-negative floats or of
// negative ones, in order), every `stride`-th, through `argument_of`.
void search(const char* family, bool exp10, float first, float last, std::uint32_t stride,
            const std::function<double(float)>& argument_of) {
    std::vector<Candidate> near;
    std::uint32_t from = std::bit_cast<std::uint32_t>(first);
    std::uint32_t to = std::bit_cast<std::uint32_t>(last);
    if (from > to) {
        std::swap(from, to);
    }
    for (std::uint64_t bits = from; bits <= to; bits += stride) {
        const double a = argument_of(std::bit_cast<float>(static_cast<std::uint32_t>(bits)));
        const DoubleDouble v =
            exp10 ? tolvane::exp10_double_double(a).value : tolvane::log10_double_double(a);
        const double d = screened_distance(v);
        if (d < 0x1p-14) {
            near.push_back({a, 0.0, d});
        }
    }
    for (Candidate& c : near) {
        c.distance = exact_distance(c.argument, exp10, c.result);
    }
    // Tiny floats give the same argument (koc + 5 rounds to 5 + a few ulps): keep each once.
    std::sort(near.begin(), near.end(), [](const Candidate& a, const Candidate& b) {
        return a.distance != b.distance ? a.distance < b.distance : a.argument < b.argument;
    });
    near.erase(std::unique(near.begin(), near.end(),
                           [](const Candidate& a, const Candidate& b) { return a.argument == b.argument; }),
               near.end());
    std::printf("// %s: %zu candidates\n", family, near.size());
    for (std::size_t i = 0; i < near.size() && i < 5; ++i) {
        std::printf("    {%a, %a},  // %s, 2^%.1f ulp from halfway\n", near[i].argument, near[i].result,
                    family, std::log2(near[i].distance));
    }
}

}  // namespace

int main() {
    constexpr float flt_max = 3.4028235e38f;
    search("log10(koc + 5)", false, 0.0f, flt_max, 11, [](float koc) { return double{koc} + 5.0; });
    search("log10(koc + 5), koc < 0", false, -0.0f, std::nextafter(-5.0f, 0.0f), 3,
           [](float koc) { return double{koc} + 5.0; });
    search("log10(h / 6)", false, 1e-45f, std::nextafter(6.0f, 0.0f), 5,
           [](float h) { return double{h} / 6.0; });
    search("log10(h - 5)", false, 6.0f, 1500.0f, 1, [](float h) { return double{h} - 5.0; });
    search("10^(0.61 L - 2.241)", true, 0.0f, 505.0f, 11,
           [](float l) { return double{0.61f} * l - double{2.241f}; });
    search("10^(0.61 L - 2.241), L < 0", true, -0.0f, -527.0f, 11,
           [](float l) { return double{0.61f} * l - double{2.241f}; });
    return 0;
}
