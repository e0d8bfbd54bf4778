#pragma once

#include <string>
#include <string_view>

namespace tolvane {

// True when `text` is well-formed UTF-8 (no overlong forms, no surrogates,
// nothing above U+10FFFF).
bool is_utf8(std::string_view text);

// Every ill-formed sequence of `text` replaced by U+FFFD, so that a row read
// in the wrong encoding can still be quoted in the results.
void replace_ill_formed_utf8(std::string& text);

}  // namespace tolvane
