/*
 * Builds a per-user folder name under TMPDIR or /tmp, creates the folder, and exports it only if a
 * check afterwards finds it private; a non-empty XDG_RUNTIME_DIR is left as it is.
 */
#include "platform/qt/runtime_folder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace tolvane {
namespace {

// lstat does not follow links, so a link under this name fails the folder test even when its
// target would pass.
bool is_private_folder_of(const std::string& path, uid_t user) {
    struct stat status {};
    return lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == user &&
           (status.st_mode & 0777) == 0700;
}

}  // namespace

void provide_runtime_folder() {
    const char* set = std::getenv("XDG_RUNTIME_DIR");
    if (set != nullptr && *set != '\0') {
        return;
    }
    // The name Qt itself falls back to.
    const char* temporary = std::getenv("TMPDIR");
    std::string path = temporary != nullptr && *temporary != '\0' ? temporary : "/tmp";
    // "/tmp//" becomes "/tmp"; a lone "/" stays, so the path never becomes empty.
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    const uid_t user = geteuid();
    const passwd* account = getpwuid(user);
    // A user without an account entry gets the numeric id in the name.
    path += "/runtime-" + (account != nullptr ? std::string(account->pw_name) : std::to_string(user));
    mkdir(path.c_str(), 0700);  // an existing folder is checked below like a new one
    if (is_private_folder_of(path, user)) {
        setenv("XDG_RUNTIME_DIR", path.c_str(), 1);
    }
}

}  // namespace tolvane
