#pragma once

#include <sys/mount.h>
#include <sys/stat.h>

#include <string>
#include <utility>

namespace tolvane::test_support {

// A real file system of a few kilobytes (tmpfs), mounted on a new folder
// and taken away again, for writes that run out of room. Mounting needs
// root; where it is not permitted, `mounted()` says so and the test skips.
class SmallFileSystem {
public:
    // `size` as tmpfs takes it, e.g. "4k" or "300k".
    SmallFileSystem(std::string path, const std::string& size) : path_(std::move(path)) {
        folder_made_ = ::mkdir(path_.c_str(), 0777) == 0;
        mounted_ = folder_made_ &&
                   ::mount("tmpfs", path_.c_str(), "tmpfs", 0, ("size=" + size + ",mode=0777").c_str()) == 0;
    }
    ~SmallFileSystem() {
        if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
    }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool folder_made() const { return folder_made_; }
    bool mounted() const { return mounted_; }
    const std::string& path() const { return path_; }

private:
    std::string path_;
    bool folder_made_ = false;
    bool mounted_ = false;
};

}  // namespace tolvane::test_support
