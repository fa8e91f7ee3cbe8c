#include "scene/square_copy_pass.h"

#include <array>

#include "render/program_registry.h"
#include "resources/resource_ids.h"

namespace veltarion {

namespace {

constexpr GLint CloudsTextureUnit = 0;
// The viewport's corners as a triangle strip, two coordinates each.
constexpr std::array<float, 8> Corners = {-1.0f, -1.0f, 1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f};
constexpr GLint CornerComponents = 2;
constexpr GLsizei CornerCount = 4;

}  // namespace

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
