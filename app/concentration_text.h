#pragma once

#include <string>

namespace tolvane {

// The concentration as the result field shows it: rendered ES10.2, then
// without the blanks around it ("6.29E-01", "-1.51E-01", "Infinity").
std::string concentration_text(float concentration);

}  // namespace tolvane
