#pragma once

namespace tolvane {

// Ids of the main dialog's template and of its controls.
inline constexpr int IDD_MAIN = 101;
inline constexpr int IDC_RATE = 1006;
inline constexpr int IDC_APPLICATIONS = 1007;
inline constexpr int IDC_KOC = 1008;
inline constexpr int IDC_HALF_LIFE = 1009;
inline constexpr int IDC_CHEMICAL = 1010;
inline constexpr int IDC_RESULT = 1011;
inline constexpr int IDC_GUIDANCE = 1012;
inline constexpr int IDC_OUTPUT_BROWSE = 1013;
inline constexpr int IDC_OUTPUT_FILE = 1014;
inline constexpr int IDC_EXIT = 30001;
inline constexpr int IDC_RUN = 30002;
inline constexpr int IDC_STATIC = -1;  // every label shares it

// Commands the platform sends for keys: Esc and close requests come as id 2,
// Enter outside a push button as id 1. No control has either id.
inline constexpr int IDOK_COMMAND = 1;
inline constexpr int IDCANCEL_COMMAND = 2;

}  // namespace tolvane
