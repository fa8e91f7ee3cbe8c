/*
 * Swaps the running program for another through execv, which keeps the process id and environment.
 */
#include "platform/linux/program_handover.h"

#include <unistd.h>

#include <vector>

namespace veltarion::platform::posix {

void replaceProcessWith(const std::string& program, char** argv) {
    std::vector<char*> arguments{const_cast<char*>(program.c_str())};
    // Skips the old argv[0]: {old, "/s", null} becomes {program, "/s", null}.
    for (char** argument = argv + 1; *argument != nullptr; ++argument) {
        arguments.push_back(*argument);
    }
    arguments.push_back(nullptr);
    ::execv(program.c_str(), arguments.data());
}

}  // namespace veltarion::platform::posix
