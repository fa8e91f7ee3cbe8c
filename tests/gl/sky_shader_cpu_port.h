// The sky fragment shader's formulas (resources/sky.frag) ported to C++ single precision, so
// that pictures drawn by the real driver can be checked pixel by pixel.
#pragma once

#include <array>
#include <vector>

namespace veltarion::skyport {

struct Float3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

using Rgba = std::array<float, 4>;

// Bilinear lookups with repeat wrapping in an RGBA float image whose first row is t = 0, as
// GL_LINEAR with GL_REPEAT samples a texture's level 0.
class RepeatSampler {
  public:
    RepeatSampler(std::vector<float> rgba, int width, int height);
    Rgba sample(float s, float t) const;

  private:
    Rgba texel(int x, int y) const;

    std::vector<float> rgba_;
    int width_;
    int height_;
};

// The uniforms that the picture depends on.
struct SkyUniforms {
    float iTime = 0.0f;
    float viewportWidth = 0.0f;
    float viewportHeight = 0.0f;
};

// What mode 0 computes for one fragment, with the intermediate results tests reason about.
struct Mode0Pixel {
    Float3 sky;           // sky colour along the ray, before the clouds
    Float3 cloudColour;   // the ray march's colour ...
    float cloudCoverage;  // ... and its coverage
    Float3 colour;        // the fragment's colour after contrast curve and vignette
};

// Mode 0 for the fragment whose centre is at window position (fragX, fragY).
Mode0Pixel shadeMode0(const RepeatSampler& noise, const SkyUniforms& uniforms, float fragX,
                      float fragY);

// The coordinates at which mode 1 reads the clouds texture for that fragment.
std::array<float, 2> mode1TexCoord(const SkyUniforms& uniforms, float cloudsTextureSize,
                                   float fragX, float fragY);

}  // namespace veltarion::skyport
