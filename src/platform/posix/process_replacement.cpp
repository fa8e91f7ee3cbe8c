#include "platform/posix/process_replacement.h"

#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace veltarion::platform::posix {

void replaceProcessWith(const std::string& program, char** argv, const char* marker) {
    std::vector<char*> arguments{const_cast<char*>(program.c_str())};
    for (char** argument = argv + 1; *argument != nullptr; ++argument) {
        arguments.push_back(*argument);
    }
    arguments.push_back(nullptr);
    if (marker != nullptr) ::setenv(marker, "1", 1);
    ::execv(program.c_str(), arguments.data());
    if (marker != nullptr) ::unsetenv(marker);
}

bool takeEnvironmentMarker(const char* marker) {
    const char* value = std::getenv(marker);
    const bool set = value != nullptr && *value != '\0';
    ::unsetenv(marker);
    return set;
}

}  // namespace veltarion::platform::posix
