// The resource table of the Linux build, generated at build time from resources/resources.rc
// by tools/resources/rc_to_table.py and linked in through the veltarion_resources library.
#pragma once

#include <cstddef>

namespace veltarion::platform::posix {

struct EmbeddedResource {
    const char* type;  // upper case: "TEXTFILE", "BITMAP", "ICON", "MANIFEST"
    int id;
    const unsigned char* data;
    std::size_t size;
};

extern const EmbeddedResource resourceTable[];
extern const std::size_t resourceTableSize;

}  // namespace veltarion::platform::posix
