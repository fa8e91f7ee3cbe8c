#include <cstdlib>

#include "platform/platform_detail.h"

namespace veltarion::platform {

// Nothing is put back on Linux: none of the settings the Windows layer keeps exists here.
void rememberSystemSettings() {}

namespace detail {

void systemExit(int exitCode) {
    std::exit(exitCode);
}

}  // namespace detail
}  // namespace veltarion::platform
