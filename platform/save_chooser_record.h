#pragma once

#include <cstdint>

namespace tolvane {

// The folder of the chosen name must exist; a name in a missing folder is
// refused with a warning and the chooser stays open.
inline constexpr std::uint32_t CHOOSER_PATH_MUST_EXIST = 0x800;

// What the program tells the Save-As chooser, on every windowing platform.
// The chooser never has an owner window. All texts are Windows-1252.
struct SaveChooserRecord {
    // Pairs of NUL-ended texts (a filter's name, then its patterns separated
    // by ';'), the list ended by one more NUL.
    const char* filter = nullptr;
    int filter_index = 0;  // 1-based; 0 or out of range selects the first
    // In: the name the chooser opens with, up to its first NUL. Out, after an
    // accepted choice: the full path and a NUL; the bytes after it untouched.
    char* file = nullptr;
    std::uint32_t max_file = 0;  // the size of `file` in bytes
    const char* title = nullptr;
    std::uint32_t flags = 0;
    const char* default_extension = nullptr;  // added to a name typed without one
};

}  // namespace tolvane
