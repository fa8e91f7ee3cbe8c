#include <cstdlib>

#include "platform/platform_detail.h"

namespace veltarion::platform {

namespace detail {

void systemExit(int exitCode) {
    std::exit(exitCode);
}

}  // namespace detail
}  // namespace veltarion::platform
