// Points the entry points that a frame calls at functions that do nothing, so the frame's own
// CPU cost can be measured without a driver. The previous table comes back on destruction.
#pragma once

#include "host/gl_loader.h"

namespace veltarion::tools {

class NoOpFrameGL {
  public:
    NoOpFrameGL();
    ~NoOpFrameGL();
    NoOpFrameGL(const NoOpFrameGL&) = delete;
    NoOpFrameGL& operator=(const NoOpFrameGL&) = delete;

  private:
    OpenGLEntryPointSnapshot saved_;
};

}  // namespace veltarion::tools
