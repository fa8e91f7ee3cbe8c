/*
 * Turns the tool's argument list into a checked set of options, or into one error message for the
 * first problem met. The arguments are read as name and value pairs, each value goes through a
 * strict text parser, and a last check makes sure the required ones were given. The number parsers
 * accept a text only if it is used up to its last character, so trailing junk is refused.
 */
#include "render_options.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "scene/resolution_mode.h"

namespace veltarion::tools {

namespace {
// Large enough for any screen, small enough that W * H * 3 stays far inside an int.
constexpr int MaxWindowSide = 16384;

// An overflowing value such as "1e50" comes back from strtof as infinity, so the finite check
// refuses it along with "inf" and "nan".
std::optional<float> parseFloat(const std::string& text) {
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    const float value = std::strtof(text.c_str(), &end);
    if (end != text.c_str() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}
}  // namespace

// from_chars takes no leading space or plus sign and reports a number too large for int through
// status. "12px" stops at the p, short of last, and "-3" parses but fails the sign check.
std::optional<int> parsePositiveInt(const std::string& text) {
    int value = 0;
    const char* last = text.data() + text.size();
    const auto [end, status] = std::from_chars(text.data(), last, value);
    if (text.empty() || status != std::errc() || end != last || value <= 0) return std::nullopt;
    return value;
}

// "640x480" splits at index 3 into "640" and "480". "640x" leaves an empty height and "1x2x3" a
// height of "2x3", and parsePositiveInt refuses both.
std::optional<std::pair<int, int>> parseSize(const std::string& text) {
    const auto cross = text.find('x');
    if (cross == std::string::npos) return std::nullopt;
    const auto width = parsePositiveInt(text.substr(0, cross));
    const auto height = parsePositiveInt(text.substr(cross + 1));
    if (!width || !height || *width > MaxWindowSide || *height > MaxWindowSide) return std::nullopt;
    return std::pair{*width, *height};
}

std::optional<RenderOptions> parseRenderOptions(const std::vector<std::string>& arguments,
                                                std::string& error) {
    RenderOptions options;
    bool haveTime = false;
    bool haveSize = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& name = arguments[i];
        if (name != "--time" && name != "--size" && name != "--small" && name != "--out") {
            error = "unknown argument '" + name + "'";
            return std::nullopt;
        }
        if (i + 1 >= arguments.size()) {
            error = name + " needs a value";
            return std::nullopt;
        }
        // Stepping i here consumes the value, so the loop's own increment lands on the next name.
        // The value may itself begin with a dash, as in "--time -1.5".
        const std::string& value = arguments[++i];
        if (name == "--time") {
            const auto time = parseFloat(value);
            if (!time) {
                error = "--time takes seconds as a number, not '" + value + "'";
                return std::nullopt;
            }
            options.time = *time;
            haveTime = true;
        } else if (name == "--size") {
            const auto size = parseSize(value);
            if (!size) {
                error = "--size takes WxH with positive sides, not '" + value + "'";
                return std::nullopt;
            }
            options.width = size->first;
            options.height = size->second;
            haveSize = true;
        } else if (name == "--small") {
            const auto side = parsePositiveInt(value);
            if (!side || *side > MaxCloudsTextureSize) {
                error = "--small takes a side from 1 to " + std::to_string(MaxCloudsTextureSize) +
                        ", not '" + value + "'";
                return std::nullopt;
            }
            options.smallSide = *side;
        } else {
            options.outputPath = value;
        }
    }
    // Zero is a valid time, so a flag rather than the value tells whether it was given.
    if (!haveTime || !haveSize || options.outputPath.empty()) {
        error = "--time, --size and --out are required";
        return std::nullopt;
    }
    return options;
}

}  // namespace veltarion::tools
