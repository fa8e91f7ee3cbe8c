#include "scene/square_copy_pass.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <utility>

#include "render/program_registry.h"
#include "resources/resource_ids.h"

namespace veltarion {

namespace {

constexpr GLint CloudsTextureUnit = 0;
// The viewport's corners as a triangle strip, two coordinates each.
constexpr std::array<float, 8> Corners = {-1.0f, -1.0f, 1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f};
constexpr GLint CornerComponents = 2;
constexpr GLsizei CornerCount = 4;

// A lookup whose exact position lies this close to a texel's edge may land in the texel on
// the other side once the driver has rounded it: single-precision arithmetic is off by far
// less, and so is a texel position kept in fixed point with as few as 4 bits below the texel
// (8 are usual).
constexpr double RoundingMarginTexels = 1.0 / 16.0;

// The first and last texel read along an axis of `length` window pixels, `longer` being the
// window's longer side: the exact positions of its first and last pixels' lookups, widened
// by the rounding margin, and kept within the square.
std::pair<int, int> texelRangeRead(int length, int longer, int side) {
    const auto texelAt = [&](std::int64_t pixel) {
        const std::int64_t numerator =
            static_cast<std::int64_t>(side) * (2 * pixel + 1 + longer - length);
        return static_cast<double>(numerator) / (2.0 * static_cast<double>(longer));
    };
    const int first = static_cast<int>(std::floor(texelAt(0) - RoundingMarginTexels));
    const int last = static_cast<int>(std::floor(texelAt(length - 1) + RoundingMarginTexels));
    return {std::max(first, 0), std::min(last, side - 1)};
}

}  // namespace

TexelBox texelsTheCopyReads(int width, int height, int side) {
    if (width <= 0 || height <= 0) return {0, 0, side, side};
    const int longer = std::max(width, height);
    const auto [left, right] = texelRangeRead(width, longer, side);
    const auto [bottom, top] = texelRangeRead(height, longer, side);
    return {left, bottom, right - left + 1, top - bottom + 1};
}

SquareCopyPass::SquareCopyPass(ProgramRegistry* registry) : registry_(registry) {
    registry_->add(SquareCopyProgramName, IDR_SQUARE_COPY_VERTEX_SHADER,
                   IDR_SQUARE_COPY_FRAGMENT_SHADER);
    GLFWProgram* program = registry_->find(SquareCopyProgramName);
    cornerLocation_ = program->attributeLocation("corner");
    cloudsTextureLocation_ = program->uniformLocation("cloudsTexture");
    cloudsTextureSizeLocation_ = program->uniformLocation("cloudsTextureSize");
    viewportWidthLocation_ = program->uniformLocation("viewportWidth");
    viewportHeightLocation_ = program->uniformLocation("viewportHeight");

    gl::glGenBuffers(1, &cornerBuffer_);
    gl::glBindBuffer(GL_ARRAY_BUFFER, cornerBuffer_);
    gl::glBufferData(GL_ARRAY_BUFFER, sizeof Corners, Corners.data(), GL_STATIC_DRAW);
}

SquareCopyPass::~SquareCopyPass() {
    gl::glDeleteBuffers(1, &cornerBuffer_);
}

void SquareCopyPass::draw(int width, int height, int side) const {
    registry_->use(SquareCopyProgramName);
    gl::glUniform1i(cloudsTextureLocation_, CloudsTextureUnit);
    gl::glUniform1f(cloudsTextureSizeLocation_, static_cast<float>(side));
    gl::glUniform1f(viewportWidthLocation_, static_cast<float>(width));
    gl::glUniform1f(viewportHeightLocation_, static_cast<float>(height));

    // The sky's draw sets its own buffers and attribute pointers every time, so these need
    // not be put back.
    const auto corner = static_cast<GLuint>(cornerLocation_);
    gl::glBindBuffer(GL_ARRAY_BUFFER, cornerBuffer_);
    gl::glEnableVertexAttribArray(corner);
    gl::glVertexAttribPointer(corner, CornerComponents, GL_FLOAT, GL_FALSE, 0, nullptr);
    gl::glDrawArrays(GL_TRIANGLE_STRIP, 0, CornerCount);
}

}  // namespace veltarion
