#pragma once

#include <cstdint>

namespace tolvane {

// Writes the decimal digits of `value` so that they end just before `end`,
// padded with leading zeros to at least `min_digits`; returns the first
// character written.
char* write_digits_backward(std::uint64_t value, int min_digits, char* end);

}  // namespace tolvane
