/*
 * Builds the text in one pass, quoting each argument by its own content.
 */
#include "host/command_line.h"

#include <string_view>

namespace veltarion {

std::string joinCommandLine(int argc, const char* const* argv) {
    std::string text;
    for (int i = 1; i < argc; ++i) {
        // A null entry counts as empty and comes out as a quoted pair.
        const std::string_view argument = argv[i] ? argv[i] : "";
        if (i > 1) text += ' ';
        const bool quote =
            argument.empty() || argument.find_first_of(" \t") != std::string_view::npos;
        if (quote) text += '"';
        text += argument;
        if (quote) text += '"';
    }
    return text;
}

}  // namespace veltarion
