#include "platform/posix/sibling_program.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

namespace veltarion::platform::posix {

std::string siblingProgramPath(std::initializer_list<const char*> places) {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return {};
    const std::filesystem::path directory = self.parent_path();
    for (const char* place : places) {
        const std::filesystem::path candidate = directory / place;
        if (::access(candidate.c_str(), X_OK) == 0 &&
            std::filesystem::is_regular_file(candidate, error)) {
            return candidate.string();
        }
    }
    return {};
}

}  // namespace veltarion::platform::posix
