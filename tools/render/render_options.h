// Command line of veltarion-render: --time T --size WxH [--small S] --out FILE.png
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace veltarion::tools {

struct RenderOptions {
    float time = 0.0f;
    int width = 0;
    int height = 0;
    int smallSide = 0;  // 0: full resolution
    std::string outputPath;
};

// The options, or nullopt with `error` saying what is wrong.
std::optional<RenderOptions> parseRenderOptions(const std::vector<std::string>& arguments,
                                                std::string& error);

// "WxH" with both sides positive; nullopt otherwise.
std::optional<std::pair<int, int>> parseSize(const std::string& text);
std::optional<int> parsePositiveInt(const std::string& text);

}  // namespace veltarion::tools
