// The single-instance marker on Linux: an flock on a file in a directory that only this user
// can write. The kernel drops the lock when its holder ends, however it ends.
#pragma once

#include <string>
#include <string_view>

namespace veltarion::platform::posix {

enum class MarkerLock {
    Taken,             // this process now holds the marker
    HeldElsewhere,     // another open of the same file holds it
    DirectoryRefused,  // the directory is not private to this user (or is a symlink)
    Failed,            // anything else went wrong
};

// Tries to take the marker `name` in `directory`. The directory must be an absolute path to a
// real directory owned by the effective user with mode 0700; symlinks are never followed.
// On success the file stays open (and locked) until the process ends.
MarkerLock lockInstanceMarkerIn(const std::string& directory, std::string_view name);

// The directory used when $XDG_RUNTIME_DIR is unset or unsafe: /tmp/veltarion-<uid>.
std::string fallbackMarkerDirectory();

}  // namespace veltarion::platform::posix
