#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tolvane {

// U+FFFD, which stands for bytes that are no character.
inline constexpr std::string_view utf8_replacement_character = "\xEF\xBF\xBD";

// The length of the run of ASCII bytes (below 80 hex) that `text` starts with,
// found eight bytes at a time.
std::size_t ascii_prefix_length(std::string_view text);

// The length of the well-formed UTF-8 sequence at the start of `text` (no
// overlong forms, no surrogates, nothing above U+10FFFF), or 0.
std::size_t utf8_sequence_length(std::string_view text);

// True when `text` is well-formed UTF-8 (no overlong forms, no surrogates,
// nothing above U+10FFFF).
bool is_utf8(std::string_view text);

// Every ill-formed sequence of `text` replaced by U+FFFD, so that a row read
// in the wrong encoding can still be quoted in the results.
void replace_ill_formed_utf8(std::string& text);

}  // namespace tolvane
