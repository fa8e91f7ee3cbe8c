/*
 * Checks windowsVersionNumber on packed version words: the low byte times ten plus the second byte
 * must come out, whatever the high word holds. Each case carries a system name that is printed
 * when its check fails.
 */
#include "platform/windows_version.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using veltarion::platform::windowsVersionNumber;

struct VersionCase {
    const char* system;
    std::uint32_t getVersionResult;  // build number in the high word
    int expected;
};

class WindowsVersionNumber : public testing::TestWithParam<VersionCase> {};

TEST_P(WindowsVersionNumber, IsMajorTimesTenPlusMinor) {
    EXPECT_EQ(windowsVersionNumber(GetParam().getVersionResult), GetParam().expected)
        << GetParam().system;
}

// In 0x1DB10106 the low word is 0x0106, major 6 and minor 1, giving 61. In the last case it is
// 0x0A04, major 4 and minor 10, so the minor number carries into the tens: 4 * 10 + 10 = 50.
INSTANTIATE_TEST_SUITE_P(
    RealSystems, WindowsVersionNumber,
    testing::Values(VersionCase{"NT 4.0, build 1381", 0x05650004u, 40},
                    VersionCase{"XP, build 2600", 0x0A280105u, 51},
                    VersionCase{"Server 2003, build 3790", 0x0ECE0205u, 52},
                    VersionCase{"Vista, build 6000", 0x17700006u, 60},
                    VersionCase{"7 SP1, build 7601", 0x1DB10106u, 61},
                    VersionCase{"8, build 9200", 0x23F00206u, 62},
                    VersionCase{"10, build 19041", 0x4A61000Au, 100},
                    // 9x systems set the top bit of the build word; only the low word counts.
                    VersionCase{"98, 4.10", 0xC0000A04u, 50}));

}  // namespace
