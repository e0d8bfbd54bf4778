#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/file_errors.h"
#include "platform/files.h"

namespace tolvane {

// Which file a name or a handle reaches, whatever the name it was reached
// by: device and inode on POSIX, volume serial number and file index on
// Windows.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t file = 0;
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// None for a name that reaches no file (yet) or a handle that is no file.
std::optional<FileIdentity> identity_of_path(const std::string& path);
std::optional<FileIdentity> identity_of_handle(FileHandle handle);

// Puts `bytes` at `path` whole or not at all: written to a new file of a
// temporary name in the same folder, then renamed over `path` once every
// byte is in. On any refusal the temporary file is removed and `path` is left
// as it was; a reader of `path` never sees part of the new content. The file
// gets the mode a newly created file would (0666 before the umask on POSIX).
FileError write_whole_file(const std::string& path, std::string_view bytes);

}  // namespace tolvane
