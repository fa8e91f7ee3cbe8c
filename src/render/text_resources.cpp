/*
 * Copies text out of platform resources, either up to an end marker into the caller's buffer or
 * whole into a string.
 */
#include "render/text_resources.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "platform/platform.h"

namespace veltarion {
namespace {

constexpr char EndMarker = '~';
constexpr int TerminatorSize = 4;
constexpr const char* textResourceType = "TEXTFILE";

int resourceIdFrom(int id) {
    // 0x10005 becomes 5 and -1 becomes 65535.
    return id & 0xFFFF;
}

}  // namespace

void readTextResource(int id, char* buffer, int capacity) {
    if (buffer == nullptr) return;
    std::size_t copied = 0;
    auto resource = platform::findResource(textResourceType, resourceIdFrom(id));
    // The capacity test must come before the cast below: as size_t a negative capacity would turn
    // huge and lift the limit.
    if (resource && resource->data != nullptr && capacity > 0) {
        const std::size_t limit = std::min(resource->size, static_cast<std::size_t>(capacity));
        const unsigned char* marker = static_cast<const unsigned char*>(
            std::memchr(resource->data, static_cast<unsigned char>(EndMarker), limit));
        copied = marker != nullptr ? static_cast<std::size_t>(marker - resource->data) : limit;
        std::memcpy(buffer, resource->data, copied);
    }
    // Runs even when nothing was copied; a full copy of 16384 bytes puts the zeros at offsets
    // 16384 to 16387.
    std::memset(buffer + copied, 0, TerminatorSize);
}

std::string wholeTextResource(int id) {
    auto resource = platform::findResource(textResourceType, resourceIdFrom(id));
    if (!resource || resource->data == nullptr) return {};
    return std::string(reinterpret_cast<const char*>(resource->data), resource->size);
}

}  // namespace veltarion
