#pragma once

#include <string_view>

namespace tolvane {

// The box that "input guidance" shows, on every windowing platform.
inline constexpr std::string_view guidance_caption = "TREMALDI Input Guidance";
inline constexpr std::string_view guidance_text =
    "Use maximum labeled rate and maximum number of applications per year.\n"
    "If Koc has more than 3 fold variation,use lowest Koc; otherwise use median Koc.\n"
    "If there are less than 4 metabolism values, use the mean metabolism half life; "
    "otherwise, use the median half life.";

}  // namespace tolvane
