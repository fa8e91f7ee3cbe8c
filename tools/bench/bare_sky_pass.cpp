/*
 * Fills the viewport with one rectangle shaded by the sky program and blocks until OpenGL is done,
 * so a caller can time the whole draw. The constructor needs a current context with its entry
 * points loaded. It sets the uniforms that stay the same for the life of the program, and
 * drawAndFinish sets those that depend on the frame.
 */
#include "bare_sky_pass.h"

#include <array>

namespace veltarion::tools {

namespace {
constexpr int NoiseSide = 256;
// The viewport's corners as a triangle strip.
constexpr std::array<float, 12> Corners = {-1, -1, 0, 1, -1, 0, -1, 1, 0, 1, 1, 0};
}  // namespace

BareSkyPass::BareSkyPass(int fragmentShaderId)
    : program_(std::make_unique<GLFWProgram>(IDR_SKY_VERTEX_SHADER, fragmentShaderId)),
      noise_(std::make_unique<BitmapTexture>(IDB_NOISE, NoiseSide)) {
    gl::glGenBuffers(1, &vertexBuffer_);
    gl::glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    gl::glBufferData(GL_ARRAY_BUFFER, sizeof Corners, Corners.data(), GL_STATIC_DRAW);

    program_->use();
    // Uniforms go to the program in use, hence use() first. A sampler's value is a texture unit,
    // not a texture id: 1 here matches GL_TEXTURE1 in drawAndFinish.
    gl::glUniform1i(program_->uniformLocation("noiseTexture"), 1);
    gl::glUniform1i(program_->uniformLocation("cloudsTexture"), 0);
    gl::glUniform1i(program_->uniformLocation("renderMode"), 0);
    gl::glUniform1f(program_->uniformLocation("cloudsTextureSize"), 1024.0f);
}

void BareSkyPass::drawAndFinish(int width, int height, float time) {
    // Everything the draw needs is bound again, as the scene's frames may run in between.
    program_->use();
    gl::glActiveTexture(GL_TEXTURE1);
    gl::glBindTexture(GL_TEXTURE_2D, noise_->textureId());
    const auto position = static_cast<GLuint>(program_->attributeLocation("position"));
    gl::glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    gl::glEnableVertexAttribArray(position);
    // Takes its data from the buffer bound at this moment, so the bind must come first; the null
    // pointer means offset 0 in it.
    gl::glVertexAttribPointer(position, 3, GL_FLOAT, GL_FALSE, 0, nullptr);

    gl::glViewport(0, 0, width, height);
    gl::glUniform1f(program_->uniformLocation("iTime"), time);
    gl::glUniform1f(program_->uniformLocation("viewportWidth"), static_cast<float>(width));
    gl::glUniform1f(program_->uniformLocation("viewportHeight"), static_cast<float>(height));
    gl::glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    // Without this wait a timing would cover little more than queueing the commands.
    gl::glFinish();
}

}  // namespace veltarion::tools
