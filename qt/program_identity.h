#pragma once

#include <QIcon>
#include <string_view>

#include "app/version.h"

namespace tolvane {

// What the program says about itself: its version record and its icon.
struct ProgramVersion {
    std::string_view file_version;     // four numbers
    std::string_view product_version;  // four numbers
    std::string_view file_version_text;
    std::string_view product_version_text;
    std::string_view file_description;
    std::string_view internal_name;
    std::string_view product_name;
};

// The same record as the Windows program's VERSIONINFO: both come from
// app/version.h, which CMake writes from project().
inline constexpr ProgramVersion program_version{
    .file_version = TOLVANE_VERSION,
    .product_version = TOLVANE_VERSION,
    .file_version_text = TOLVANE_VERSION_TEXT,
    .product_version_text = TOLVANE_VERSION_TEXT,
    .file_description = TOLVANE_FILE_DESCRIPTION,
    .internal_name = TOLVANE_INTERNAL_NAME,
    .product_name = TOLVANE_PRODUCT_NAME,
};

// The name under which the desktop knows the program: its desktop entry
// (packaging/org.tolvane.tolvane3.desktop), its icon in the icon theme and its
// AppStream metadata.
inline constexpr std::string_view desktop_entry_id = "org.tolvane.tolvane3";

// The icon "TOLVANE3": one 32 by 32 image in 16 colours.
QIcon program_icon();

// The icon of the program's windows: the image of "TOLVANE3" first, then the
// other sizes of the installed icon (org.tolvane.tolvane3 in the icon theme)
// where the program is installed.
QIcon window_icon();

// Gives the running application the program's name, version and icon.
void apply_program_identity();

}  // namespace tolvane
