// The sky shaders alone over one rectangle: program, noise texture, one vertex buffer and a
// draw call, with none of the scene around them. The baseline the scene's frame cost is
// compared with.
#pragma once

#include <memory>

#include "gl/entry_points.h"
#include "render/bitmap_texture.h"
#include "render/glfw_program.h"

namespace veltarion::tools {

class BareSkyPass {
  public:
    BareSkyPass();
    // Ray-marches a width x height viewport at `time` and waits for the driver to finish.
    void drawAndFinish(int width, int height, float time);

  private:
    std::unique_ptr<GLFWProgram> program_;
    std::unique_ptr<BitmapTexture> noise_;
    GLuint vertexBuffer_ = 0;
};

}  // namespace veltarion::tools
