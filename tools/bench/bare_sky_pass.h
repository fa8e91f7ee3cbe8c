// The sky shaders alone over one rectangle: program, noise texture, one vertex buffer and a
// draw call, with none of the scene around them. The baseline the scene's frame cost is
// compared with; built with the literal fragment stage, the baseline of the shipped one.
#pragma once

#include <memory>

#include "gl/entry_points.h"
#include "render/bitmap_texture.h"
#include "render/glfw_program.h"
#include "resources/resource_ids.h"

namespace veltarion::tools {

class BareSkyPass {
  public:
    // The fragment stage from text resource `fragmentShaderId` (the shipped one by default).
    explicit BareSkyPass(int fragmentShaderId = IDR_SKY_FRAGMENT_SHADER);
    // Ray-marches a width x height viewport at `time` and waits for the driver to finish.
    void drawAndFinish(int width, int height, float time);

  private:
    std::unique_ptr<GLFWProgram> program_;
    std::unique_ptr<BitmapTexture> noise_;
    GLuint vertexBuffer_ = 0;
};

}  // namespace veltarion::tools
