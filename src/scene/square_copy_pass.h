// The window pass of the small-resolution path: the square drawn into the off-screen texture,
// stretched over the window and cropped to its aspect ratio, by a program that does nothing
// but that copy.
#pragma once

#include "gl/entry_points.h"

namespace veltarion {

class ProgramRegistry;

inline constexpr const char* SquareCopyProgramName = "SquareCopyProgram";

class SquareCopyPass {
  public:
    // Registers the copy program, looks up its locations and uploads the rectangle's corners.
    explicit SquareCopyPass(ProgramRegistry* registry);
    // Deletes the corner buffer through the current OpenGL table.
    ~SquareCopyPass();
    SquareCopyPass(const SquareCopyPass&) = delete;
    SquareCopyPass& operator=(const SquareCopyPass&) = delete;

    // Covers the current viewport, width x height, with the lower left side x side square of
    // the texture bound to unit 0. Leaves the copy program current.
    void draw(int width, int height, int side) const;

  private:
    ProgramRegistry* registry_;
    GLuint cornerBuffer_ = 0;
    GLint cornerLocation_ = -1;
    GLint cloudsTextureLocation_ = -1;
    GLint cloudsTextureSizeLocation_ = -1;
    GLint viewportWidthLocation_ = -1;
    GLint viewportHeightLocation_ = -1;
};

}  // namespace veltarion
