// The window pass of the small-resolution path: the square drawn into the off-screen texture,
// stretched over the window and cropped to its aspect ratio, by a program that does nothing
// but that copy.
#pragma once

#include "gl/entry_points.h"

namespace veltarion {

class ProgramRegistry;

inline constexpr const char* SquareCopyProgramName = "SquareCopyProgram";

// A rectangle of the square's texels: its lower left texel and its size.
struct TexelBox {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const TexelBox&) const = default;
};

// The texels of the side x side square that the copy to a width x height window reads, with
// a texel more on a side where rounding could make it read one more. Along an axis of L
// window pixels, with M the window's longer side, pixel p reads texel
// floor(side * (2p + 1 + M - L) / (2M)) (resources/square_copy.frag, nearest filtering):
// every texel of the square along the longer side, the middle band of side * L / M texels
// along the shorter one. A window without a size gets the whole square.
TexelBox texelsTheCopyReads(int width, int height, int side);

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
