#pragma once

#include <string_view>

#include "app/dialog_record.h"

namespace tolvane {

inline constexpr std::string_view guidance_caption = "TREMALDI Input Guidance";
inline constexpr std::string_view guidance_text =
    "Use maximum labeled rate and maximum number of applications per year.\n"
    "If Koc has more than 3 fold variation,use lowest Koc; otherwise use median Koc.\n"
    "If there are less than 4 metabolism values, use the mean metabolism half life; "
    "otherwise, use the median half life.";

// The callback of "input guidance": on CLICKED shows the guidance text in a
// box with no owner and returns when the user dismisses it.
void on_guidance(DialogRecord& record, int id, int kind);

}  // namespace tolvane
