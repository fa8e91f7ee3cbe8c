// Resources of the Linux build: the overlay first, then the table generated from
// resources/resources.rc. Bitmaps are decoded from their BMP bytes.
#include <cctype>

#include "platform/bmp_reader.h"
#include "platform/posix/embedded_resource_table.h"
#include "platform/platform.h"

namespace veltarion::platform {
namespace {

// Windows compares resource type names without regard to case; so does this lookup.
bool sameTypeName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(a[i])) !=
            std::toupper(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::optional<ResourceBytes> findResource(std::string_view type, int id) {
    if (const std::string* overlay = ResourceOverlay::find(type, id)) {
        return ResourceBytes{reinterpret_cast<const unsigned char*>(overlay->data()),
                             overlay->size()};
    }
    for (std::size_t i = 0; i < posix::resourceTableSize; ++i) {
        const posix::EmbeddedResource& entry = posix::resourceTable[i];
        if (entry.id == id && sameTypeName(entry.type, type)) {
            return ResourceBytes{entry.data, entry.size};
        }
    }
    return std::nullopt;
}

std::optional<BitmapPixels> loadBitmapPixels(int id) {
    auto bytes = findResource("BITMAP", id);
    if (!bytes) return std::nullopt;
    return decodeBmp(bytes->data, bytes->size);
}

}  // namespace veltarion::platform
