// In-memory resources that shadow the executable's own (tests, the mesh tool).
#include "platform/platform.h"

namespace veltarion::platform {

std::map<std::pair<std::string, int>, std::string>& ResourceOverlay::entries() {
    // Function-local so that it exists before any static initialiser of a test uses it.
    static std::map<std::pair<std::string, int>, std::string> overlay;
    return overlay;
}

void ResourceOverlay::set(std::string type, int id, std::string bytes) {
    entries()[{std::move(type), id}] = std::move(bytes);
}

void ResourceOverlay::clear() {
    entries().clear();
}

const std::string* ResourceOverlay::find(std::string_view type, int id) {
    auto& overlay = entries();
    auto found = overlay.find({std::string(type), id});
    return found == overlay.end() ? nullptr : &found->second;
}

}  // namespace veltarion::platform
