// Standard C on every system: the line is one fwrite on the unbuffered standard error.
#include "platform/standard_error.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace veltarion::platform {

namespace {

constexpr std::string_view ProgramName = "Veltarion";
constexpr std::string_view Separator = ": ";

}  // namespace

void sayOnStandardErrorAs(std::string_view program, std::string_view text) {
    std::string line;
    line.reserve(program.size() + Separator.size() + text.size() + 1);
    line.append(program).append(Separator).append(text).push_back('\n');
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

void sayOnStandardError(std::string_view text) {
    sayOnStandardErrorAs(ProgramName, text);
}

std::size_t formatStandardErrorLine(std::span<char> line, std::string_view text) {
    if (line.empty()) return 0;
    // The newline always fits: a line cut short still ends.
    const std::span<char> body = line.first(line.size() - 1);
    std::size_t length = 0;
    for (const std::string_view part : {ProgramName, Separator, text}) {
        const std::size_t copied = std::min(part.size(), body.size() - length);
        std::copy_n(part.data(), copied, body.data() + length);
        length += copied;
    }
    line[length] = '\n';
    return length + 1;
}

}  // namespace veltarion::platform
