/*
 * The default behind exitProcess: std::exit runs the atexit handlers, removeMarksAtExit among
 * them.
 */
#include <cstdlib>

#include "platform/platform_detail.h"

namespace veltarion::platform::detail {

void systemExit(int exitCode) {
    std::exit(exitCode);
}

}  // namespace veltarion::platform::detail
