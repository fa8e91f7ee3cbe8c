// The Windows version as one number, major * 10 + minor, from what GetVersion returns.
// Kept free of system headers so both builds can test the arithmetic.
#pragma once

#include <cstdint>

namespace veltarion::platform {

// GetVersion packs the major version into the low byte of its low word and the minor
// version into the high byte of that word; the high word is the build number.
constexpr int windowsVersionNumber(std::uint32_t getVersionResult) {
    const std::uint32_t lowWord = getVersionResult & 0xFFFFu;
    const int major = static_cast<int>(lowWord & 0xFFu);
    const int minor = static_cast<int>(lowWord >> 8);
    return major * 10 + minor;
}

}  // namespace veltarion::platform
