#pragma once

#include <cstddef>
#include <string>

#include "report/run_block.h"

namespace tolvane {

// The concentration as the result field shows it: rendered ES10.2, then
// without the blanks around it ("6.29E-01", "-1.51E-01", "Infinity").
std::string concentration_text(float concentration);

// The same from the result record's field, rendered before; or written to
// `out`, which has room for concentration_text_room characters, returning
// the end of what it wrote.
inline constexpr std::size_t concentration_text_room = ConcentrationField::width;
std::string concentration_text(const ConcentrationField& field);
char* write_concentration_text(char* out, const ConcentrationField& field);

}  // namespace tolvane
