// Which driver draws, as far as a driver fault met with only some of them needs to know.
#pragma once

#include <string_view>

namespace veltarion {

// Whether a GL_RENDERER string names one of Mesa's software rasterisers drawing on its own
// ("llvmpipe (LLVM 15.0.6, 256 bits)", "softpipe"). Zink names the Vulkan driver under it in
// parentheses ("zink (llvmpipe (…))") and is not one.
bool namesMesaSoftwareRasteriser(std::string_view renderer);

// The same for the current context. Needs the loaded table.
bool currentContextIsMesaSoftwareRasteriser();

}  // namespace veltarion
