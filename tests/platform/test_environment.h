#pragma once

// Setting and removing environment variables from a test, in the environment
// that the platform layer reads: the C library's on POSIX, the process's own
// on Windows.

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <stdlib.h>
#endif

namespace tolvane::test_support {

inline void set_variable(const char* name, const char* value) {
#ifdef _WIN32
    ::SetEnvironmentVariableA(name, value);
#else
    ::setenv(name, value, 1);
#endif
}

inline void remove_variable(const char* name) {
#ifdef _WIN32
    ::SetEnvironmentVariableA(name, nullptr);
#else
    ::unsetenv(name);
#endif
}

}  // namespace tolvane::test_support
