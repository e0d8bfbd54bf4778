/*
 * Arithmetic on signed 256-bit two's-complement numbers, four 64-bit limbs with the lowest first
 * and 192 fraction bits, for the slow stages that need more than double-double. Values enter from
 * a double, pass through sums and products, and leave through one rounding to nearest even.
 * Products, quotients and shifts work on the unsigned magnitude and put the sign back afterwards,
 * so whatever they cut is cut towards zero and loses less than 2^-192. Sums work on the patterns
 * directly.
 */
#include "model/no_contraction.h"

#include "model/wide_fixed.h"

#include <bit>

#include "base/check.h"
#include "base/int128.h"
#include "base/powers.h"

namespace tolvane {
namespace {

struct Magnitude {
    WideFixed value;
    bool negative = false;
};

// The pattern of -2^63 negates to itself, which still reads correctly as the unsigned magnitude
// 2^255 units.
Magnitude magnitude_of(const WideFixed& a) {
    return is_negative(a) ? Magnitude{negated(a), true} : Magnitude{a, false};
}

WideFixed with_sign(const WideFixed& a, bool negative) { return negative ? negated(a) : a; }

// Bit `index` (0 = lowest) of the 256-bit pattern.
bool bit_at(const WideFixed& a, int index) { return (a.limb[index / 64] >> (index % 64)) & 1u; }

// Any bit below `index` set.
bool any_bit_below(const WideFixed& a, int index) {
    for (int limb = 0; limb < 4; ++limb) {
        const int first = limb * 64;
        if (first >= index) {
            break;
        }
        const int count = index - first;
        // A count of 64 or more takes the whole limb; shifting a 64-bit value by 64 would be
        // undefined.
        const std::uint64_t mask = count >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << count) - 1;
        if (a.limb[limb] & mask) {
            return true;
        }
    }
    return false;
}

// The 64 bits of the pattern starting at bit `index` (index may be negative).
std::uint64_t bits_from(const WideFixed& a, int index) {
    std::uint64_t out = 0;
    for (int bit = 0; bit < 64; ++bit) {
        const int at = index + bit;
        if (at >= 0 && at < 256 && bit_at(a, at)) {
            out |= std::uint64_t{1} << bit;
        }
    }
    return out;
}

// -1 for zero, which callers use as their test for it.
int highest_set_bit(const WideFixed& a) {
    for (int limb = 3; limb >= 0; --limb) {
        if (a.limb[limb] != 0) {
            return limb * 64 + 63 - std::countl_zero(a.limb[limb]);
        }
    }
    return -1;
}

}  // namespace

bool is_negative(const WideFixed& a) { return (a.limb[3] >> 63) != 0; }

bool is_zero(const WideFixed& a) { return (a.limb[0] | a.limb[1] | a.limb[2] | a.limb[3]) == 0; }

// True when |a| < 2^exponent: 1.0 has its top bit at 192, so it fails for exponent 0 and passes
// for 1.
bool magnitude_below(const WideFixed& a, int exponent) {
    return highest_set_bit(magnitude_of(a).value) < exponent + wide_fixed_fraction_bits;
}

// Inverts and adds one; the carry passes a limb only if that limb was zero.
WideFixed negated(const WideFixed& a) {
    WideFixed out;
    std::uint64_t carry = 1;
    for (int i = 0; i < 4; ++i) {
        const u128 sum = static_cast<u128>(~a.limb[i]) + carry;
        out.limb[i] = low_half(sum);
        carry = high_half(sum);
    }
    return out;
}

// The carry out of the top limb is dropped, which makes subtraction by adding negated() work. No
// range check here: the caller keeps sums below 2^63 in magnitude.
WideFixed operator+(const WideFixed& a, const WideFixed& b) {
    WideFixed out;
    std::uint64_t carry = 0;
    for (int i = 0; i < 4; ++i) {
        const u128 sum = static_cast<u128>(a.limb[i]) + b.limb[i] + carry;
        out.limb[i] = low_half(sum);
        carry = high_half(sum);
    }
    return out;
}

WideFixed operator-(const WideFixed& a, const WideFixed& b) { return a + negated(b); }

WideFixed wide_fixed_from_double(double v) {
    // NaN fails this too, since both comparisons are false.
    TOLVANE_CHECK(v > -0x1p63 && v < 0x1p63, "a WideFixed holds magnitudes below 2^63");
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(v);
    const int biased = static_cast<int>((bits >> 52) & 0x7ff);
    std::uint64_t significand = bits & ((std::uint64_t{1} << 52) - 1);
    if (biased != 0) {
        significand |= std::uint64_t{1} << 52;
    }
    // v = significand * 2^(exponent); bit 0 of the pattern has weight 2^-192.
    const int exponent = (biased == 0 ? 1 : biased) - 1075;
    const int position = exponent + wide_fixed_fraction_bits;
    WideFixed out;
    // Bits that would land below 2^-192 are dropped. For v = 1 the position is 140, so significand
    // bit 52 lands on bit 192, the units bit.
    for (int bit = 0; bit < 53; ++bit) {
        const int at = position + bit;
        if (((significand >> bit) & 1u) && at >= 0 && at < 255) {
            out.limb[at / 64] |= std::uint64_t{1} << (at % 64);
        }
    }
    return (bits >> 63) ? negated(out) : out;
}

WideFixed operator*(const WideFixed& a, const WideFixed& b) {
    const Magnitude ma = magnitude_of(a);
    const Magnitude mb = magnitude_of(b);
    std::uint64_t product[8] = {};
    for (int i = 0; i < 4; ++i) {
        std::uint64_t carry = 0;
        for (int j = 0; j < 4; ++j) {
            // Cannot overflow: (2^64 - 1)^2 + 2 (2^64 - 1) = 2^128 - 1.
            const u128 t = full_product(ma.value.limb[i], mb.value.limb[j]) + product[i + j] + carry;
            product[i + j] = low_half(t);
            carry = high_half(t);
        }
        product[i + 4] = carry;
    }
    TOLVANE_CHECK(product[7] == 0 && (product[6] >> 63) == 0, "the product's magnitude stays below 2^63");
    // The product has 384 fraction bits; keep the 192 highest of them.
    WideFixed out;
    for (int i = 0; i < 4; ++i) {
        out.limb[i] = product[i + 3];
    }
    return with_sign(out, ma.negative != mb.negative);
}

WideFixed multiplied(const WideFixed& a, std::int64_t n) {
    const Magnitude ma = magnitude_of(a);
    // Negating after the cast keeps the lowest int64 defined: it gives 2^63.
    const std::uint64_t magnitude_n =
        n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
    WideFixed out;
    std::uint64_t carry = 0;
    for (int i = 0; i < 4; ++i) {
        const u128 t = full_product(ma.value.limb[i], magnitude_n) + carry;
        out.limb[i] = low_half(t);
        carry = high_half(t);
    }
    TOLVANE_CHECK(carry == 0 && (out.limb[3] >> 63) == 0, "the product's magnitude stays below 2^63");
    return with_sign(out, ma.negative != (n < 0));
}

// Long division from the top limb. The remainder stays below n, so each partial quotient fits 64
// bits.
WideFixed divided(const WideFixed& a, std::uint64_t n) {
    TOLVANE_CHECK(n != 0);
    const Magnitude ma = magnitude_of(a);
    WideFixed out;
    u128 remainder = 0;
    for (int i = 3; i >= 0; --i) {
        const u128 current = (remainder << 64) | ma.value.limb[i];
        out.limb[i] = low_half(current / n);
        remainder = current % n;
    }
    return with_sign(out, ma.negative);
}

WideFixed shifted_down(const WideFixed& a, int shift) {
    TOLVANE_CHECK(shift >= 0 && shift <= 63, "a shift within one limb");
    // Returned early because the loop would otherwise shift by 64 - 0.
    if (shift == 0) {
        return a;
    }
    const Magnitude ma = magnitude_of(a);
    WideFixed out;
    for (int i = 0; i < 4; ++i) {
        out.limb[i] = ma.value.limb[i] >> shift;
        if (i < 3) {
            out.limb[i] |= ma.value.limb[i + 1] << (64 - shift);
        }
    }
    return with_sign(out, ma.negative);
}

// Steps of 1000 keep each factor a normal double even when 2^n itself is not, as for n = -1074.
double times_power_of_two(double a, int n) {
    while (n > 1000) {
        a *= power_of_two(1000);
        n -= 1000;
    }
    while (n < -1000) {
        a *= power_of_two(-1000);
        n += 1000;
    }
    return a * power_of_two(n);
}

double to_double_scaled(const WideFixed& a, int scale) {
    const Magnitude m = magnitude_of(a);
    const double sign = m.negative ? -1.0 : 1.0;
    const int top = highest_set_bit(m.value);
    if (top < 0) {
        // Zero has no negative magnitude, so this is +0.
        return sign * 0.0;
    }
    // The leading bit has weight 2^lead; below 2^-1022 fewer bits are kept.
    const int lead = top - wide_fixed_fraction_bits + scale;
    int kept = 53;
    if (lead < -1022) {
        // With lead = -1030, 45 bits are kept, and the lowest weighs 2^-1074.
        kept = 53 - (-1022 - lead);
    }
    if (kept < 0) {
        return sign * 0.0;  // below half the smallest subnormal
    }
    const int cut = top + 1 - kept;  // lowest kept bit
    // With kept = 0 the leading bit is itself the round bit: exactly 2^-1075 ties to zero,
    // anything more rounds up to 2^-1074.
    std::uint64_t kept_bits = kept == 0 ? 0 : bits_from(m.value, cut) & ((std::uint64_t{1} << kept) - 1);
    const bool round_bit = cut >= 1 && bit_at(m.value, cut - 1);
    const bool sticky = cut >= 1 && any_bit_below(m.value, cut - 1);
    if (round_bit && (sticky || (kept_bits & 1u))) {
        // A carry to 2^53 is still an exact double, so the exponent needs no adjustment.
        ++kept_bits;
    }
    const int weight_of_cut = cut - wide_fixed_fraction_bits + scale;
    // Exact unless it overflows to infinity, since the bits were already cut to what the result
    // can hold; a second rounding here would spoil the first.
    return sign * times_power_of_two(static_cast<double>(kept_bits), weight_of_cut);
}

}  // namespace tolvane
