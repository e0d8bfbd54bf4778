#pragma once

// The worked example, the one golden report: two accepted presses on 4 March
// 2024 into a fresh report, the banner first. "compound A" (rate 1.5 lb/acre,
// 2 applications, Koc 250 mL/g, half-life 45.5 days) at 9:07:05, then
// "compound B" (0.5, 4, 12000, 1800) at 9:08:41, whose Koc lies beyond the
// regression. Both the report layout and the run command are checked against
// these bytes.

#include <string_view>

#include "platform/clock.h"

namespace tolvane::test_support {

inline constexpr LocalTime worked_first_press_time{2024, 3, 4, 9, 7, 5};
inline constexpr LocalTime worked_second_press_time{2024, 3, 4, 9, 8, 41};

inline constexpr std::string_view worked_report =
    "                           TOLVANE\r\n"
    "                          VERSION 2.3\r\n"
    "            TREMALDI\r\n"
    "                 VOSKARIN\r\n"
    "             MERELDAN\r\n"
    "                        SCREENING MODEL\r\n"
    "                FOR AQUATIC PESTICIDE EXPOSURE\r\n"
    " \r\n"
    " Tolvane version 2.3\r\n"
    " chemical:compound A\r\n"
    " time is  3/ 4/2024   9: 7: 5\r\n"
    " ------------------------------------------------------------------------\r\n"
    "  Application      Number of       Total Use    Koc      Soil Aerobic\r\n"
    "  rate (lb/acre)  applications   (lb/acre/yr)  (ml/g)   metabolism (days)\r\n"
    " ------------------------------------------------------------------------\r\n"
    "      1.500           2.0           3.000      2.50E+02       45.5\r\n"
    " ------------------------------------------------------------------------\r\n"
    " groundwater screening cond (ppb) =   6.29E-01 \r\n"
    " ************************************************************************\r\n"
    " \r\n"
    " Tolvane version 2.3\r\n"
    " chemical:compound B\r\n"
    " time is  3/ 4/2024   9: 8:41\r\n"
    " ------------------------------------------------------------------------\r\n"
    "  Application      Number of       Total Use    Koc      Soil Aerobic\r\n"
    "  rate (lb/acre)  applications   (lb/acre/yr)  (ml/g)   metabolism (days)\r\n"
    " ------------------------------------------------------------------------\r\n"
    "      0.500           4.0           2.000      1.20E+04     1800.0\r\n"
    " ------------------------------------------------------------------------\r\n"
    " groundwater screening cond (ppb) =   1.20E-02*\r\n"
    " *Estimated concentrations of chemicals with Koc values greater than 9995 ml/g\r\n"
    " are beyond the scope of the regression data used in TOLVANE development.\r\n"
    " If there are concerns for such chemicals, a higher tier groundwater exposure\r\n"
    " assessment should be considered, regardless of the concentration returned\r\n"
    " by TOLVANE.\r\n"
    " ************************************************************************\r\n"
    " \r\n";

}  // namespace tolvane::test_support
