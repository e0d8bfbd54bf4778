#pragma once

namespace tolvane {

// The four numbers of one screening, exactly as the number reader stored them.
struct ScreeningInputs {
    float application_rate = 0.0f;  // lb/acre per application
    float applications = 0.0f;      // per year; fractional counts are legal
    float koc = 0.0f;               // mL/g
    float half_life = 0.0f;         // aerobic soil metabolism, days
};

struct ScreeningResult {
    float total_use = 0.0f;  // lb/acre/yr
    float leaching_index = 0.0f;
    bool koc_out_of_range = false;  // koc above the regression's data
    float concentration = 0.0f;     // ppb
};

// The regression's Koc limit: above it the fixed factor replaces the regression.
inline constexpr float koc_regression_limit = 9995.0f;

// log10(koc + 5) has a real value only for koc above -5; at or below it (minus
// infinity and NaN included) the model would answer NaN or an infinity.
bool koc_has_model_answer(float koc);

// Arithmetic in double on the 32-bit values; K, the leaching index, the total
// use and the concentration are rounded to 32 bits where they are stored.
// Pure: any IEEE input follows IEEE arithmetic, without traps.
ScreeningResult compute_screening(const ScreeningInputs& inputs);

}  // namespace tolvane
