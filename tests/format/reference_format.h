#pragma once

#include <string>

namespace tolvane::test_support {

// Fields built from the C library's conversion of the exact binary value
// (widened to double, which is exact; glibc rounds the exact value and sends
// exact ties to even), with the field rules of the system applied around it.
// Independent of the renderers under test.
std::string reference_fixed(float value, int width, int digits);
std::string reference_scientific(float value, int width, int digits);

// The fields of +|value| and -|value| from one conversion of |value|.
struct SignedFields {
    std::string positive;
    std::string negative;
};
SignedFields reference_fixed_both_signs(float value, int width, int digits);
SignedFields reference_scientific_both_signs(float value, int width, int digits);

}  // namespace tolvane::test_support
