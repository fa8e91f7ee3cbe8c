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
// On success the file stays open (and locked) until releaseInstanceMarkerFiles or the
// process ends.
MarkerLock lockInstanceMarkerIn(const std::string& directory, std::string_view name);

// The one directory of this user's markers, whatever the process's environment (no
// XDG_RUNTIME_DIR, TMPDIR or HOME is read): /tmp/veltarion-<euid>.
std::string markerDirectory();

// Where acquireInstanceMarker() keeps the markers from now on: tests give a directory of
// their own, so they never touch a real user's markers. An empty text gives back
// markerDirectory().
void useMarkerDirectory(std::string directory);

// The marker's name on the X display `display` (the DISPLAY text, may be null): one per user
// and display, as Windows keeps one per session. ":0", ":0.0" and "unix:0" are one display.
std::string markerNameForDisplay(std::string_view name, const char* display);

// Takes the marker `name` in `directory`, creating the directory private to this user when
// it is missing. True when this process may run: it took the marker, or the marker could not
// be taken or checked (a directory that is not this user's private one, an unusable file),
// in which case one line on standard error says why. False only while another live process
// holds it.
bool acquireInstanceMarkerIn(const std::string& directory, std::string_view name);

// Closes every marker file this process locked: the locks go with them.
void releaseInstanceMarkerFiles();

}  // namespace veltarion::platform::posix
