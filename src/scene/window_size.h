// The size of the window the scene draws into, in pixels: its framebuffer's size, which on a
// scaled output is larger than the window's size in the compositor's units.
#pragma once

#include <cstdint>

namespace veltarion {

struct WindowSize {
    std::int32_t width = 0;
    std::int32_t height = 0;
    float aspect = 0.0f;  // always width / height, both as float

    void set(std::int32_t newWidth, std::int32_t newHeight) {
        width = newWidth;
        height = newHeight;
        aspect = static_cast<float>(width) / static_cast<float>(height);
    }
};

// Written by the size decision and the framebuffer-size callback; read by the frame.
extern WindowSize gWindowSize;

}  // namespace veltarion
