#include "platform/linux/program_handover.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>
#include <vector>

namespace veltarion::platform::posix {

std::string companionProgramPath(const char* name, const char* installedFolder) {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return {};
    const std::filesystem::path directory = self.parent_path();
    for (const auto& candidate : {directory / name, directory / ".." / installedFolder / name}) {
        if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
    }
    return {};
}

void replaceProcessWith(const std::string& program, char** argv) {
    std::vector<char*> arguments{const_cast<char*>(program.c_str())};
    for (char** argument = argv + 1; *argument != nullptr; ++argument) {
        arguments.push_back(*argument);
    }
    arguments.push_back(nullptr);
    ::execv(program.c_str(), arguments.data());
}

}  // namespace veltarion::platform::posix
