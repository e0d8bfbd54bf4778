#pragma once

#include <bit>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "input/field_text.h"
#include "input/read_free_form_real.h"

namespace tolvane::testing_support {

// A quiet NaN with a payload no read can produce: a target still holding it
// was not written.
inline constexpr std::uint32_t sentinel_bits = 0x7FC0BEEFu;
inline constexpr std::uint32_t other_sentinel_bits = 0xFFD0CAFEu;

// Sanitized builds run the generated-case properties on a smaller sample.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr int generated_case_divisor = 8;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr int generated_case_divisor = 8;
#else
inline constexpr int generated_case_divisor = 1;
#endif
#else
inline constexpr int generated_case_divisor = 1;
#endif

inline std::uint32_t bits_of(float value) { return std::bit_cast<std::uint32_t>(value); }

// Not statuses of the reader: the two reads of read_field disagreed in their
// status, or in the value stored.
inline constexpr ReadStatus statuses_disagree = static_cast<ReadStatus>(-12345);
inline constexpr ReadStatus values_disagree = static_cast<ReadStatus>(-12346);

struct ReadResult {
    ReadStatus status;
    std::optional<std::uint32_t> stored_bits;  // empty: the target was left untouched
};

// Reads twice with two different sentinels, so a store of a value equal to
// one sentinel cannot pass for "untouched".
inline ReadResult read_field(const FieldText& field) {
    float first = std::bit_cast<float>(sentinel_bits);
    float second = std::bit_cast<float>(other_sentinel_bits);
    const ReadStatus status = read_free_form_real(field, first);
    const ReadStatus again = read_free_form_real(field, second);
    if (again != status) return {statuses_disagree, std::nullopt};
    if (bits_of(first) == sentinel_bits && bits_of(second) == other_sentinel_bits) {
        return {status, std::nullopt};
    }
    if (bits_of(first) != bits_of(second)) return {values_disagree, std::nullopt};
    return {status, bits_of(first)};
}

inline ReadResult read_text(std::string_view text) { return read_field(field_text_from(text)); }

}  // namespace tolvane::testing_support

namespace tolvane {

// A status in a test's messages: its number, as the reader's error numbers are known.
inline std::ostream& operator<<(std::ostream& out, ReadStatus status) {
    return out << static_cast<std::int32_t>(status);
}

}  // namespace tolvane
