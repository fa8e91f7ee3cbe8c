// Programs installed with this one, found from this executable's own place, never from PATH
// or the environment: what runs is what was installed with us.
#pragma once

#include <initializer_list>
#include <string>

namespace veltarion::platform::posix {

// The first of `places` (paths relative to this executable's folder) that is an executable
// file; empty when none is.
std::string siblingProgramPath(std::initializer_list<const char*> places);

}  // namespace veltarion::platform::posix
