// Command lines of any length and bytes: the parser must not crash, read past the text or
// hit undefined behaviour. The input is copied to an exactly sized heap block so that
// AddressSanitizer catches a read one byte past the end.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>

#include "host/screensaver_args.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::unique_ptr<char[]> exact(new char[size ? size : 1]);
    if (size) std::memcpy(exact.get(), data, size);
    const auto args = veltarion::ScreensaverArgs::parse(std::string_view(exact.get(), size));
    if (static_cast<int>(args.mode) < 0 || static_cast<int>(args.mode) > 3) std::abort();
    if (args.mode == veltarion::LaunchMode::None && args.hostWindow != 0) std::abort();

    // The NUL-terminated form must agree with the bounded form up to the first NUL.
    std::unique_ptr<char[]> terminated(new char[size + 1]);
    if (size) std::memcpy(terminated.get(), data, size);
    terminated[size] = '\0';
    const veltarion::ScreensaverArgs viaCString(terminated.get());
    const auto untilNul = veltarion::ScreensaverArgs::parse(
        std::string_view(terminated.get(), std::strlen(terminated.get())));
    if (viaCString.mode != untilNul.mode || viaCString.hostWindow != untilNul.hostWindow) {
        std::abort();
    }
    return 0;
}
