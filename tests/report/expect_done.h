#pragma once

// A step of a text record file that must go through: a refusal fails the
// test with the message the program would show.

#include <gtest/gtest.h>

#include "report/file_failure.h"

namespace tolvane::test_support {

inline void expect_done(const FileOutcome& outcome) {
    if (outcome) ADD_FAILURE() << "refused: " << file_error_message(*outcome);
}

}  // namespace tolvane::test_support
