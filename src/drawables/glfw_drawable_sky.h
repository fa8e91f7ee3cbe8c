// The one rectangle that covers the viewport, shaded per pixel by the cloud sky program.
#pragma once

#include "drawables/glfw_drawable_object.h"

namespace veltarion {

class GLFWDrawableSky : public GLFWDrawableObject {
  public:
    using GLFWDrawableObject::GLFWDrawableObject;

  protected:
    // "position" 3 floats at 0, "position_tex" 2 at 3, "position_normal" 3 at 5.
    void bindAttributes() override;
    // iTime, viewportWidth and viewportHeight, read from the scene state at each draw.
    void setUniforms() override;
    void beforeDraw() override {}
};

}  // namespace veltarion
