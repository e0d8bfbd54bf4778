#include "model/no_contraction.h"

#include "model/screening.h"

#include "model/exp10.h"
#include "model/log10.h"
#include "model/screening_formula.h"

namespace tolvane {

bool koc_has_model_answer(float koc) {
    return static_cast<double>(koc) + screening_constants::koc_offset > 0.0;
}

// The model's own correctly rounded log10 and 10^y: one right answer each, so
// the same report on every machine, whatever C library the build links.
ScreeningResult compute_screening(const ScreeningInputs& inputs) {
    return screening_with(inputs, correctly_rounded_log10, correctly_rounded_exp10);
}

}  // namespace tolvane
