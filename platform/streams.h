#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/file_errors.h"
#include "platform/files.h"

namespace tolvane {

// Plain input and output files of a command-line program, beside the text
// record files of files.h: a table read from its start, an output written
// anew, and the process's standard streams. POSIX here, Win32 in win32/.

enum class StandardStream { input, output, error };

// The process's own handle of that stream; it is never closed by us.
FileHandle standard_handle(StandardStream stream);

// Makes the standard input, output and error valid handles: one that is
// closed is opened on the null device, so that no file opened later takes its
// place and receives what was meant for the stream. POSIX only (a Windows
// process has no numbered handles to take over).
void make_standard_streams_valid();

// Which file a name or handle leads to, links followed: two names of the
// same file have the same identity. Known only for regular files and pipes,
// the files that a program's outputs can harm; a terminal or the null device
// may well be shared.
struct FileIdentity {
    bool known = false;
    std::uint64_t device = 0;
    std::uint64_t file = 0;
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};
FileIdentity identity_of_path(const std::string& path);
FileIdentity identity_of_handle(FileHandle handle);

// Opens `path` for reading from its start.
OpenedFile open_for_reading(const std::string& path);

// Creates `path`, or empties it, for writing from its start (mode 0666
// before the umask on POSIX). The rules of open_shared_read hold for a link
// planted in a shared folder (refused) and for a pipe with no reader
// (refused, never waited for); a pipe that has a reader is then written as
// fast as it reads.
OpenedFile open_replacing(const std::string& path);

struct ReadResult {
    std::size_t size = 0;  // 0 with no error: the end of the file
    FileError error;
};

// Reads what is there, up to buffer.size() bytes, retrying after an
// interruption.
ReadResult read_some(FileHandle handle, std::span<char> buffer);

// Waits until a read of `handle` would not wait: there is input, or its
// end. False, at once, when a request to stop comes first (see
// stop_signals.h). For a pipe or a terminal read on a helper thread, which
// the requests do not reach: its read would wait on past them.
bool wait_for_input(FileHandle handle);

// Whether the handle is a terminal (a console on Windows), where progress
// may be drawn.
bool is_terminal(FileHandle handle);

// The size of a regular (disk) file; 0 for a pipe, a device or a refusal.
std::uint64_t regular_file_size(FileHandle handle);

// The system's own words for a system code of a FileError.
std::string describe_system_error(int system_code);

}  // namespace tolvane
