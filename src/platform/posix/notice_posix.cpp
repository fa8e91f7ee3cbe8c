// Notices on Linux: one line on standard error, which a screensaver daemon keeps in its log.
#include "platform/platform.h"
#include "platform/standard_error.h"

namespace veltarion::platform {

void reportNotice(const char* text) {
    sayOnStandardError(text);
}

}  // namespace veltarion::platform
