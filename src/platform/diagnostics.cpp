// Diagnostic lines: standard C on every system.
#include <cstdlib>
#include <cstring>

#include "platform/platform.h"
#include "platform/standard_error.h"

namespace veltarion::platform {

// Unset, empty or exactly "0" means off; other values, even "00" or "false", mean on.
bool diagnosticsWanted() {
    const char* value = std::getenv("VELTARION_DIAGNOSTICS");
    return value != nullptr && value[0] != '\0' && std::strcmp(value, "0") != 0;
}

void writeDiagnostic(const std::string& line) {
    if (!diagnosticsWanted()) return;
    sayOnStandardError(line);
}

}  // namespace veltarion::platform
