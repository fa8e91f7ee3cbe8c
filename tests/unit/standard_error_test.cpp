// The line a thread that ends the process writes itself: the same "Veltarion: " line as every
// other, and still one line (ending in a newline) when it is cut to fit.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>

#include "platform/standard_error.h"

namespace veltarion::platform {
namespace {

TEST(StandardErrorLine, IsTheProgramsNameTheTextAndANewlineCutToFit) {
    struct Case {
        std::size_t room;
        std::string_view text;
        std::string_view line;
    };
    const Case cases[] = {
        {64, "the Wayland compositor was lost: ending",
         "Veltarion: the Wayland compositor was lost: ending\n"},
        {64, "", "Veltarion: \n"},
        {12, "gone", "Veltarion: \n"},
        {16, "compositor", "Veltarion: comp\n"},
        {4, "gone", "Vel\n"},
        {1, "gone", "\n"},
        {0, "gone", ""},
    };
    for (const Case& c : cases) {
        std::array<char, 64> buffer{};
        const std::size_t length =
            formatStandardErrorLine(std::span<char>(buffer.data(), c.room), c.text);
        EXPECT_EQ(std::string_view(buffer.data(), length), c.line) << c.room << " " << c.text;
    }
}

}  // namespace
}  // namespace veltarion::platform
