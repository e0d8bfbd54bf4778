#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/file_errors.h"

namespace tolvane {

// Our file layer, over POSIX here and over Win32 in platform/win32/: the few
// operations that text record files need, each returning a FileError (no
// refusal, or one of the error numbers of file_errors.h with the system's
// code). Nothing here ends the program: the front ends decide what a refusal
// means for them. Names and paths are in the operating
// system's encoding (UTF-8 on POSIX, the Windows-1252 bytes themselves on
// Windows).

// A file descriptor on POSIX, a HANDLE on Windows; -1 is no file on both.
using FileHandle = std::intptr_t;
inline constexpr FileHandle no_file_handle = -1;

// A name as typed in the dialog (Windows-1252 bytes) in the operating system's
// encoding.
std::string system_file_name(std::string_view typed);

// `name` made absolute against the current working directory, with ".", ".."
// and repeated slashes resolved lexically, the way the platform that the report
// format comes from resolves relative names. The absolute form is kept only
// when it has at most 256 characters; otherwise, or when the working directory
// is unknown, the name is returned unchanged.
std::string absolute_path(std::string_view name);

// Whether a file name (UTF-8) may go to the system: every character has a
// Windows-1252 byte, the code page that names are typed in, and none is a
// wildcard, "?" or "*", which no file name of that platform may hold. A
// character that the code page lacks reaches us from the dialog as "?"
// already, so it is refused either way, never turned into another name.
bool name_has_valid_characters(std::string_view name);

// The most characters a report or trace name may have, as typed (the size of
// a dialog field). A longer name is refused (43), never cut to another name.
inline constexpr std::size_t max_name_characters = 256;
bool name_is_too_long(std::string_view os_name);

struct OpenedFile {
    FileError error;  // none when opened
    FileHandle handle = no_file_handle;
    bool read_only = false;  // opened for reading only: the first write fails with 47
};

// Opens or creates (mode 0666 before the umask) `path` for writing, without
// truncation, positioned at its start, and without waiting: a pipe that has no
// reader is refused (42), and a later write that finds no room waits a second
// at most before it fails. Other openers may read the file but not write it
// while it is open: an open-file-description write lock stands for that
// sharing rule, so a second process of ours that opens the file is refused
// with error 30. When write access is refused
// (permission, read-only medium), or the file is a regular file whose
// permission bits let nobody write it (for every user, root included), the
// file is opened for reading only, under a read lock.
//
// In a folder that everyone may write and only owners may delete from (the
// sticky bit, as /tmp), a link under the name is followed only when it
// belongs to this user or to the folder's owner; a link that someone else
// planted there is refused (9), whatever the system's own protection says.
//
// Every open of this layer also ends the signals that a refused write would
// raise (a file-size limit, a pipe whose reader left): such a write then
// fails like any other, and its refusal comes back as a value.
OpenedFile open_shared_read(const std::string& path);

// Moves the write position to the end of the file. A file that cannot seek
// there (a pipe, a device, a file of /proc) is left as it is; any other
// refusal is an open failure (30), never a name error.
FileError move_to_end(FileHandle handle);

// Hands `bytes` to the operating system in one write call, continuing after a
// short write or an interruption until all are written. A pipe or device that
// stays full for the bounded wait fails the write (38). The bytes are one
// record, whole or absent: when the write fails part-way, a regular file is cut
// back to where they began before the error is returned.
FileError write_all(FileHandle handle, std::string_view bytes);

// Where the next byte goes in a file that has a position; -1 for a pipe or
// a device. With cut_back_to it takes back a group of records that failed
// part way.
std::int64_t write_position(FileHandle handle);

// Cuts the file back to `position`, taken by write_position, and writes on
// from there. A file that has no position (-1) or no end to cut is left as it
// is.
FileError cut_back_to(FileHandle handle, std::int64_t position);

// Cuts the file off at the current write position. A file that has no end to
// cut (a device, a pipe, a file of /proc) is left as it is.
FileError cut_off_at_position(FileHandle handle);

// Closes a handle that an open of this layer gave out; no_file_handle is
// ignored. Which files are open is known by their owners, one level up.
void close_handle(FileHandle handle);

}  // namespace tolvane
