#pragma once

// Conditions that hold by construction of the code around them. A broken one
// would otherwise show as a wrong number in a report, silently, so it stops
// the program at once with the file, the line, the condition and, when the
// check gives one, a message on standard error:
//
//     TOLVANE_CHECK(index < 256);
//     TOLVANE_CHECK(shift <= 63, "a WideFixed shifts by less than one limb");
//
// TOLVANE_CHECK stays in every build: it guards places where one comparison
// is lost in the work around it. TOLVANE_ASSERT guards the hot paths and is
// compiled out of builds with NDEBUG (the release builds); its condition is
// then not evaluated.

namespace tolvane {

// `message` may be null: the check gave none.
[[noreturn]] void invariant_failed(const char* condition, const char* file, int line,
                                   const char* message = nullptr);

}  // namespace tolvane

#define TOLVANE_CHECK(condition, ...)   \
    ((condition) ? static_cast<void>(0) \
                 : ::tolvane::invariant_failed(#condition, __FILE__, __LINE__ __VA_OPT__(, ) __VA_ARGS__))

#ifdef NDEBUG
#define TOLVANE_ASSERT(condition, ...) static_cast<void>(0)
#else
#define TOLVANE_ASSERT(condition, ...) TOLVANE_CHECK(condition __VA_OPT__(, ) __VA_ARGS__)
#endif
