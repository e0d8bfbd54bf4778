#pragma once

#include <cstddef>
#include <string>

namespace tolvane {

// The concentration as the result field shows it: rendered ES10.2, then
// without the blanks around it ("6.29E-01", "-1.51E-01", "Infinity").
std::string concentration_text(float concentration);

// The same text written to `out`, which has room for
// concentration_text_room characters; returns the end of what it wrote.
inline constexpr std::size_t concentration_text_room = 10;
char* write_concentration_text(char* out, float concentration);

}  // namespace tolvane
