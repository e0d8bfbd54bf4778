#pragma once

// Arguments of the model's log10 and 10^y whose exact result lies within
// 2^-22 ulp of a point halfway between two doubles, with their correctly
// rounded results: the hardest found by tools/find_hard_cases (MPFR, 300 bits)
// among the model's arguments (koc + 5, h / 6, h - 5, 0.61 L - 2.241 for
// 32-bit inputs).

namespace tolvane {

struct HardCase {
    double argument;
    double expected;
};

inline constexpr HardCase hard_log10_cases[] = {
    {0x1.400000007741fp+2, 0x1.65df657b570e7p-1},    // log10(koc + 5), 2^-29.6 ulp from halfway
    {0x1.e64540014p+34, 0x1.506fe2851f03fp+3},       // log10(koc + 5), 2^-28.3 ulp from halfway
    {0x1.95ebap+94, 0x1.c7f3cbc8cd4a8p+4},           // log10(koc + 5), 2^-26.6 ulp from halfway
    {0x1.400003d6e344p+2, 0x1.65df6825ff253p-1},     // log10(koc + 5), 2^-25.2 ulp from halfway
    {0x1.714c74p+87, 0x1.a594781fbd1fp+4},           // log10(koc + 5), 2^-25.0 ulp from halfway
    {0x1.3fffffd569f98p+2, 0x1.65df655d6caf4p-1},    // log10(koc + 5), koc < 0, 2^-34.2 ulp from halfway
    {0x1.3ffe14e73ap+2, 0x1.65de103a409e3p-1},       // log10(koc + 5), koc < 0, 2^-28.2 ulp from halfway
    {0x1.3c381e04p+2, 0x1.633ad6813aef4p-1},         // log10(koc + 5), koc < 0, 2^-25.0 ulp from halfway
    {0x1.adeeeap+1, 0x1.0d68ea8d095a9p-1},           // log10(koc + 5), koc < 0, 2^-24.3 ulp from halfway
    {0x1.37f697ep+2, 0x1.603781430bbabp-1},          // log10(koc + 5), koc < 0, 2^-24.2 ulp from halfway
    {0x1.526e4p-109, -0x1.05873fde1ca06p+5},         // log10(h / 6), 2^-28.6 ulp from halfway
    {0x1.43f8beaaaaaabp-31, -0x1.275965d2938f4p+3},  // log10(h / 6), 2^-27.9 ulp from halfway
    {0x1.5c52fd5555555p-27, -0x1.ff9ec7f408bebp+2},  // log10(h / 6), 2^-27.6 ulp from halfway
    {0x1.f5eb4d5555555p-7, -0x1.d097cae30f8c4p+0},   // log10(h / 6), 2^-26.6 ulp from halfway
    {0x1.bd16255555555p-54, -0x1.003f241db80c3p+4},  // log10(h / 6), 2^-26.5 ulp from halfway
    {0x1.8cdc28p+6, 0x1.ff1fb0f84a66p+0},            // log10(h - 5), 2^-25.3 ulp from halfway
    {0x1.e1f058p+0, 0x1.19589443f11aap-2},           // log10(h - 5), 2^-25.3 ulp from halfway
    {0x1.c446a4p+4, 0x1.738750cb411dep+0},           // log10(h - 5), 2^-24.9 ulp from halfway
    {0x1.ef812p+1, 0x1.2cf90acabc592p-1},            // log10(h - 5), 2^-24.6 ulp from halfway
    {0x1.c17fe4p+6, 0x1.067c54d3e9d87p+1},           // log10(h - 5), 2^-24.1 ulp from halfway
};

inline constexpr HardCase hard_exp10_cases[] = {
    {-0x1.1ed802e3247f4p+1, 0x1.78480c0229003p-8},  // 10^(0.61 L - 2.241), 2^-25.5 ulp from halfway
    {-0x1.ddbd910d727p+0, 0x1.bdf08f8d32fc8p-7},    // 10^(0.61 L - 2.241), 2^-23.7 ulp from halfway
    {-0x1.1ed44ff4f98fdp+1, 0x1.786116863d758p-8},  // 10^(0.61 L - 2.241), 2^-23.1 ulp from halfway
    {-0x1.1ed915feecaeep+1, 0x1.7840c5e51863bp-8},  // 10^(0.61 L - 2.241), 2^-23.1 ulp from halfway
    {-0x1.1ed915fe1f599p+1, 0x1.7840c5ea862a8p-8},  // 10^(0.61 L - 2.241), 2^-23.0 ulp from halfway
    {-0x1.1ed96dd9f467bp+1, 0x1.783e7342bfa88p-8},  // 10^(0.61 L - 2.241), L < 0, 2^-26.6 ulp from halfway
    {-0x1.1ed91645cba9bp+1, 0x1.7840c40569892p-8},  // 10^(0.61 L - 2.241), L < 0, 2^-23.8 ulp from halfway
    {-0x1.1f0e8fd3df47ap+1, 0x1.76d781935ede4p-8},  // 10^(0.61 L - 2.241), L < 0, 2^-23.7 ulp from halfway
    {-0x1.2294326bf2a95p+1, 0x1.5fd45dae151c9p-8},  // 10^(0.61 L - 2.241), L < 0, 2^-23.2 ulp from halfway
    {-0x1.1ed949cbb783cp+1, 0x1.783f674b730e8p-8},  // 10^(0.61 L - 2.241), L < 0, 2^-22.8 ulp from halfway
};

}  // namespace tolvane
