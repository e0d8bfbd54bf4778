#pragma once

#include <string>
#include <string_view>

namespace tolvane {

// Field texts are Windows-1252 bytes, and the report receives them unchanged.
// A file name goes to the operating system as UTF-8, and messages show it in
// UTF-8 so that it reads as the user typed it.

// Each byte becomes its character; the five bytes that Windows-1252 leaves
// undefined (81, 8D, 8F, 90, 9D hex) become '?'.
std::string cp1252_to_utf8(std::string_view bytes);

// Each character becomes its Windows-1252 byte; a character that has none, and
// every byte of an invalid UTF-8 sequence, becomes '?'.
std::string utf8_to_cp1252(std::string_view utf8);

}  // namespace tolvane
