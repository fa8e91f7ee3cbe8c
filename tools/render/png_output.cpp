#include "png_output.h"

#include <cstddef>
#include <vector>

#include "gl/entry_points.h"

// The single-header writer does not hold to the project's warning set.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wsign-conversion"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wpedantic"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace veltarion::tools {

bool writeBackBufferPng(const std::string& path, int width, int height) {
    const auto rowBytes = static_cast<std::size_t>(width) * 3;
    std::vector<unsigned char> pixels(rowBytes * static_cast<std::size_t>(height));
    gl::glReadBuffer(GL_BACK);
    // Rows of 3 bytes per pixel are not 4-byte aligned in general.
    gl::glPixelStorei(GL_PACK_ALIGNMENT, 1);
    gl::glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    // OpenGL's first row is the bottom one; the image's is the top.
    const int stride = -static_cast<int>(rowBytes);
    const unsigned char* topRow = pixels.data() + rowBytes * static_cast<std::size_t>(height - 1);
    return stbi_write_png(path.c_str(), width, height, 3, topRow, stride) != 0;
}

}  // namespace veltarion::tools
