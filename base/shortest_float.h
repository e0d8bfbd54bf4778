#pragma once

// The shortest decimal of a 32-bit float: the fewest significant digits that
// read back to the same float, and among those the one nearest the exact
// value (halfway between two, the one with the even last digit).

#include <cstddef>
#include <cstdint>

namespace tolvane {

// significand * 10^exponent, the significand without trailing zeros.
struct DecimalFloat {
    std::uint32_t significand;
    int exponent;
};

// The shortest decimal of |value|, for a finite value other than zero.
DecimalFloat shortest_decimal(float value);

// The longest text write_shortest writes ("-1.17549435e-38"), and the room it
// needs from `out` on: it writes the text in pieces of fixed size, so some
// characters after the text are overwritten too.
inline constexpr std::size_t shortest_float_max_length = 15;
inline constexpr std::size_t shortest_float_buffer_size = 32;

// The shortest decimal of `value` as text, as std::to_chars(value) writes it
// (fixed when that is no longer than the exponent form "1.5e+10", "1e-05";
// "inf", "-inf", "nan", "-nan", "0", "-0"), except that a fixed integer never
// shows more digits than the shortest decimal has: "497655870", not the exact
// 497655872. `out` must have room for shortest_float_buffer_size
// characters, of which it may overwrite some past the text; returns the end
// of the text.
char* write_shortest(char* out, float value);

// The same text for a value whose shortest decimal is known, given as
// significand * 10^exponent (significand from 1 to 999999999, trailing zeros
// allowed), with a minus sign in front when `negative`.
char* write_decimal(char* out, bool negative, DecimalFloat decimal);

}  // namespace tolvane
