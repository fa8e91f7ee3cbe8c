// Notices on Linux: one line on standard error, which a screensaver daemon keeps in its log.
#include <cstdio>

#include "platform/platform.h"

namespace veltarion::platform {

void reportNotice(const char* text) {
    std::fprintf(stderr, "Veltarion: %s\n", text);
}

}  // namespace veltarion::platform
