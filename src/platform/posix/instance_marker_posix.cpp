#include "platform/posix/instance_marker_posix.h"

#include <cerrno>
#include <cstdlib>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/platform.h"
#include "platform/standard_error.h"

namespace veltarion::platform {
namespace posix {
namespace {

// Closes a descriptor on every early return; release() keeps it open for good.
class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    void release() { fd_ = -1; }

  private:
    int fd_;
};

bool isPrivateDirectory(const struct stat& status) {
    return S_ISDIR(status.st_mode) && status.st_uid == ::geteuid() &&
           (status.st_mode & 0777) == 0700;
}

// Marker names come from code, but keep the file name to a plain, safe set of characters.
std::string markerFileName(std::string_view name) {
    std::string fileName;
    for (const char c : name) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                           (c >= '0' && c <= '9') || c == '_' || c == '-';
        fileName += plain ? c : '_';
    }
    return fileName + ".lock";
}

std::vector<int>& heldMarkerFiles() {
    static std::vector<int> files;
    return files;
}

void createPrivateDirectory(const std::string& path) {
    if (::mkdir(path.c_str(), 0700) != 0) {
        return;  // most often it exists already; the lock attempt checks it either way
    }
    // The umask may have taken bits away; the directory is ours, so set exactly 0700.
    const FileDescriptor directory(
        ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (directory.valid()) {
        ::fchmod(directory.get(), 0700);
    }
}

}  // namespace

MarkerLock lockInstanceMarkerIn(const std::string& directory, std::string_view name) {
    if (directory.empty() || directory.front() != '/') {
        return MarkerLock::DirectoryRefused;
    }
    // Checks go through the opened descriptor, so the directory cannot be swapped between
    // the check and the use.
    const FileDescriptor directoryFd(
        ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat directoryStatus {};
    if (!directoryFd.valid() || ::fstat(directoryFd.get(), &directoryStatus) != 0 ||
        !isPrivateDirectory(directoryStatus)) {
        return MarkerLock::DirectoryRefused;
    }

    // O_CLOEXEC: a program we start (a browser) must not inherit the lock and outlive us.
    FileDescriptor marker(::openat(directoryFd.get(), markerFileName(name).c_str(),
                                   O_RDWR | O_CREAT | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0600));
    struct stat markerStatus {};
    if (!marker.valid() || ::fstat(marker.get(), &markerStatus) != 0 ||
        !S_ISREG(markerStatus.st_mode)) {
        return MarkerLock::Failed;
    }
    if (::flock(marker.get(), LOCK_EX | LOCK_NB) != 0) {
        return errno == EWOULDBLOCK ? MarkerLock::HeldElsewhere : MarkerLock::Failed;
    }
    heldMarkerFiles().push_back(marker.get());  // held until released or the process ends
    marker.release();
    return MarkerLock::Taken;
}

std::string markerDirectory() {
    return "/tmp/veltarion-" + std::to_string(::geteuid());
}

namespace {
std::string& replacedMarkerDirectory() {
    static std::string directory;
    return directory;
}
}  // namespace

void useMarkerDirectory(std::string directory) {
    replacedMarkerDirectory() = std::move(directory);
}

std::string markerNameForDisplay(std::string_view name, const char* display) {
    const std::string_view text = display != nullptr ? display : "";
    const std::size_t colon = text.rfind(':');
    if (text.empty() || colon == std::string_view::npos) {
        return std::string(name) + "-nodisplay";
    }
    std::string_view host = text.substr(0, colon);
    if (host == "unix") host = {};  // the local socket, as ":N" is
    std::string_view number = text.substr(colon + 1);
    number = number.substr(0, number.find('.'));  // the screen does not matter
    std::string key = std::string(name) + "-display-";
    if (!host.empty()) key.append(host).append("-");
    return key.append(number);
}

bool acquireInstanceMarkerIn(const std::string& directory, std::string_view name) {
    createPrivateDirectory(directory);
    const MarkerLock result = lockInstanceMarkerIn(directory, name);
    if (result == MarkerLock::Taken) return true;
    if (result == MarkerLock::HeldElsewhere) return false;
    // A broken marker must never keep the screensaver from starting (Windows also starts
    // when its event cannot be created), but it must not pass unnoticed either.
    const char* reason = result == MarkerLock::DirectoryRefused
                             ? "is not a directory private to this user"
                             : "holds no usable marker file";
    sayOnStandardError("single-instance marker unavailable: " + directory + " " + reason +
                       "; starting anyway");
    return true;
}

void releaseInstanceMarkerFiles() {
    for (const int file : heldMarkerFiles()) ::close(file);
    heldMarkerFiles().clear();
}

}  // namespace posix

bool acquireInstanceMarker(const char* name) {
    const std::string_view markerName = name != nullptr ? name : "";
    const std::string& replaced = posix::replacedMarkerDirectory();
    return posix::acquireInstanceMarkerIn(
        replaced.empty() ? posix::markerDirectory() : replaced,
        posix::markerNameForDisplay(markerName, std::getenv("DISPLAY")));
}

void releaseInstanceMarkers() {
    posix::releaseInstanceMarkerFiles();
}

}  // namespace veltarion::platform
