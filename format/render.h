#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tolvane {

// Each renderer writes exactly `width` characters to `out` (1 <= width <= 256).
// Floats are rendered from their exact binary value, rounded half to even; a
// value that does not fit becomes `width` asterisks. `digits` is d >= 0; a
// field too narrow for the point and d decimals (F) or for the point, d
// decimals and the exponent (ES) can only hold asterisks.

void render_fixed(float value, int width, int digits, char* out);       // Fw.d
void render_scientific(float value, int width, int digits, char* out);  // ESw.d
void render_integer(std::int32_t value, int width, char* out);          // Iw
void render_text(std::string_view value, int width, char* out);         // Aw

std::string render_fixed(float value, int width, int digits);
std::string render_scientific(float value, int width, int digits);
std::string render_integer(std::int32_t value, int width);
std::string render_text(std::string_view value, int width);

}  // namespace tolvane
