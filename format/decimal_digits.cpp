/*
 * Turns an unsigned integer into decimal text from the last digit back, copying two characters at
 * a time from a table of pairs.
 */
#include "format/decimal_digits.h"

#include <cstring>

namespace tolvane {

namespace {

constexpr char digit_pairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

}  // namespace

char* write_digits_backward(std::uint64_t value, int min_digits, char* end) {
    char* p = end;
    while (value >= 100) {
        const auto pair = static_cast<unsigned>(value % 100);
        value /= 100;
        p -= 2;
        std::memcpy(p, digit_pairs + 2 * pair, 2);
    }
    // One or two digits remain, and zero still yields a single '0'. For 1234 the loop writes 34
    // and leaves 12.
    if (value >= 10) {
        p -= 2;
        std::memcpy(p, digit_pairs + 2 * value, 2);
    } else {
        *--p = static_cast<char>('0' + value);
    }
    while (end - p < min_digits) *--p = '0';
    return p;
}

}  // namespace tolvane
