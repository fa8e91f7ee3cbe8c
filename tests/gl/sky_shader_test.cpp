// The sky program built from the real shader resources by the real driver (Mesa), drawn over
// small off-screen targets and read back: mode 0 against a CPU port of the fragment
// formulas and against the fragment stage written literally from its algorithm, mode 1
// against the texels its crop names, other modes against the cleared target.
#include <gtest/gtest.h>

#ifndef GLFW_INCLUDE_NONE
#define GLFW_INCLUDE_NONE
#endif
#include <GLFW/glfw3.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "gl/context_hints.h"
#include "gl/coordinate_texture.h"
#include "gl/entry_points.h"
#include "gl/gl_loader.h"
#include "gl/sky_shader_cpu_port.h"
#include "literal_sky_shader.h"
#include "platform/platform.h"
#include "support/seam_recorder.h"
#include "render/bitmap_texture.h"
#include "render/glfw_program.h"
#include "render/text_resources.h"
#include "resources/resource_ids.h"

namespace veltarion {
namespace {

constexpr int NoiseSize = 256;

// An RGBA8 colour target of its own, so that what is read back is exactly what was drawn.
struct OffscreenTarget {
    OffscreenTarget(int w, int h) : width(w), height(h) {
        gl::glGenTextures(1, &texture);
        gl::glActiveTexture(GL_TEXTURE2);
        gl::glBindTexture(GL_TEXTURE_2D, texture);
        gl::glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        gl::glGenFramebuffers(1, &framebuffer);
        gl::glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        gl::glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
        gl::glViewport(0, 0, w, h);
    }
    ~OffscreenTarget() {
        gl::glBindFramebuffer(GL_FRAMEBUFFER, 0);
        gl::glDeleteFramebuffers(1, &framebuffer);
        gl::glDeleteTextures(1, &texture);
    }
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    bool complete() const {
        return gl::glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    // RGBA bytes, bottom row first, as glReadPixels returns them.
    std::vector<std::uint8_t> read() const {
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width * height * 4));
        gl::glPixelStorei(GL_PACK_ALIGNMENT, 1);
        gl::glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    int width;
    int height;
    GLuint texture = 0;
    GLuint framebuffer = 0;
};

class SkyShaderInContext : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        if (glfwInit() != GLFW_TRUE) return;
        // The screensaver's own context request.
        glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
        setOpenGLContextHints();
        window_ = glfwCreateWindow(64, 48, "sky shader test", nullptr, nullptr);
        if (window_ == nullptr) return;
        glfwMakeContextCurrent(window_);
        saved_ = saveOpenGLEntryPoints();
        loadOpenGLEntryPoints();

        seams_ = new fakes::SeamRecorder;
        program_ = new GLFWProgram(IDR_SKY_VERTEX_SHADER, IDR_SKY_FRAGMENT_SHADER);
        tools::overlayLiteralSkyFragmentShader();
        literal_ = new GLFWProgram(IDR_SKY_VERTEX_SHADER, tools::LiteralSkyFragmentShaderId);
        noise_ = new BitmapTexture(IDB_NOISE, NoiseSize);

        std::vector<float> noiseTexels(static_cast<std::size_t>(NoiseSize * NoiseSize * 4));
        bitmapToFloatRgba(noiseTexels.data(), IDB_NOISE, NoiseSize, NoiseSize);
        noiseSampler_ = new skyport::RepeatSampler(std::move(noiseTexels), NoiseSize, NoiseSize);

        // Two triangles over the whole viewport, positions only (z = 0 and w = 1 by default).
        const float corners[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
        gl::glGenBuffers(1, &quad_);
        gl::glBindBuffer(GL_ARRAY_BUFFER, quad_);
        gl::glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    }
    static void TearDownTestSuite() {
        if (window_ == nullptr) {
            glfwTerminate();
            return;
        }
        gl::glDeleteBuffers(1, &quad_);
        delete noiseSampler_;
        delete noise_;
        delete literal_;
        delete program_;
        delete seams_;
        restoreOpenGLEntryPoints(saved_);
        glfwDestroyWindow(window_);
        window_ = nullptr;
        glfwTerminate();
    }

    void SetUp() override {
        ASSERT_NE(window_, nullptr) << "no OpenGL window: needs an X display (xvfb-run)";
        ASSERT_TRUE(seams_->boxes().empty()) << seams_->boxTexts().front();
        ASSERT_TRUE(seams_->screens().empty()) << seams_->screenReasons().front();
        glfwMakeContextCurrent(window_);
    }

    // Draws the quad with the sky program (or `program`); the frame's texture units: noise on
    // 1, clouds on 0.
    static void draw(float iTime, int width, int height, int renderMode,
                     float cloudsTextureSize = 1024.0f, GLFWProgram* program = program_) {
        program->use();
        gl::glUniform1f(program->uniformLocation("iTime"), iTime);
        gl::glUniform1f(program->uniformLocation("viewportWidth"), static_cast<float>(width));
        gl::glUniform1f(program->uniformLocation("viewportHeight"), static_cast<float>(height));
        gl::glUniform1i(program->uniformLocation("noiseTexture"), 1);
        gl::glUniform1i(program->uniformLocation("cloudsTexture"), 0);
        gl::glUniform1f(program->uniformLocation("cloudsTextureSize"), cloudsTextureSize);
        gl::glUniform1i(program->uniformLocation("renderMode"), renderMode);
        gl::glActiveTexture(GL_TEXTURE1);
        gl::glBindTexture(GL_TEXTURE_2D, noise_->textureId());

        const GLint position = program->attributeLocation("position");
        gl::glBindBuffer(GL_ARRAY_BUFFER, quad_);
        gl::glEnableVertexAttribArray(static_cast<GLuint>(position));
        gl::glVertexAttribPointer(static_cast<GLuint>(position), 2, GL_FLOAT, GL_FALSE, 0, nullptr);
        gl::glDrawArrays(GL_TRIANGLES, 0, 6);
        gl::glFinish();
    }

    static inline GLFWwindow* window_ = nullptr;
    static inline GLFWProgram* program_ = nullptr;
    // The fragment stage written literally from its algorithm, with no short cut.
    static inline GLFWProgram* literal_ = nullptr;
    static inline BitmapTexture* noise_ = nullptr;
    static inline skyport::RepeatSampler* noiseSampler_ = nullptr;
    static inline GLuint quad_ = 0;
    static inline fakes::SeamRecorder* seams_ = nullptr;

  private:
    static inline OpenGLEntryPointSnapshot saved_{};
};

constexpr int Width = 64;
constexpr int Height = 48;
// Moments of the flight: the camera deep in dense cloud, and cloud in front of the sun.
constexpr float DenseCloudTime = 235.5f;
constexpr float SunCloudTime = 33.0f;

// Measured on llvmpipe: the driver and the port agree to within one 8-bit step on every
// pixel at both times (rounding of exp2, log2 and sin, and the last bit of the bilinear
// weights); two steps leave room for another Mesa version's approximations.
constexpr int ColourTolerance = 2;

struct Rgb8 {
    int r;
    int g;
    int b;
};

std::ostream& operator<<(std::ostream& out, const Rgb8& c) {
    return out << '(' << c.r << ", " << c.g << ", " << c.b << ')';
}

Rgb8 readBack(const std::vector<std::uint8_t>& pixels, int width, int x, int y) {
    const std::uint8_t* p = &pixels[static_cast<std::size_t>((y * width + x) * 4)];
    return {p[0], p[1], p[2]};
}

Rgb8 toBytes(skyport::Float3 c) {
    auto byte = [](float v) {
        return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    return {byte(c.x), byte(c.y), byte(c.z)};
}

int largestDifference(const Rgb8& a, const Rgb8& b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

skyport::Mode0Pixel portedPixel(const skyport::RepeatSampler& noise, float iTime, int x, int y) {
    return skyport::shadeMode0(noise,
                               {iTime, static_cast<float>(Width), static_cast<float>(Height)},
                               static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
}

TEST(SkyShaderTexts, AreCrLfTextsWhoseLastLineIsTheCommentedEndMarker) {
    for (int id : {IDR_SKY_VERTEX_SHADER, IDR_SKY_FRAGMENT_SHADER}) {
        SCOPED_TRACE(id);
        const std::string whole = wholeTextResource(id);
        ASSERT_GT(whole.size(), 20u);
        EXPECT_EQ(whole.substr(whole.size() - 7), "\r\n//~\r\n");
        EXPECT_EQ(whole.find('~'), whole.size() - 3) << "one marker, at the end";
        for (std::size_t i = 0; i < whole.size(); ++i) {
            if (whole[i] == '\n') {
                ASSERT_TRUE(i > 0 && whole[i - 1] == '\r') << "bare LF at " << i;
            }
        }

        std::vector<char> buffer(GLFWProgram::SourceBufferBytes, 'x');
        readTextResource(id, buffer.data(), TextResourceCapacity);
        const std::string text(buffer.data());
        EXPECT_EQ(text.rfind("#version 110\r\n", 0), 0u);
        EXPECT_EQ(text, whole.substr(0, whole.size() - 3)) << "ends in the empty comment //";
    }
}

TEST_F(SkyShaderInContext, BothStagesCompileAndLinkOnTheDriverWithTheirInterface) {
    EXPECT_TRUE(seams_->quiet());
    const GLuint program = program_->programObject();
    GLint linked = GL_FALSE;
    gl::glGetProgramiv(program, GL_LINK_STATUS, &linked);
    std::string log(4096, '\0');
    gl::glGetProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, log.data());
    EXPECT_EQ(linked, GL_TRUE) << log.c_str();

    GLuint shaders[2] = {};
    GLsizei count = 0;
    gl::glGetAttachedShaders(program, 2, &count, shaders);
    ASSERT_EQ(count, 2);
    for (GLuint shader : shaders) {
        GLint compiled = GL_FALSE;
        gl::glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
        EXPECT_EQ(compiled, GL_TRUE);
    }

    // What the drawable and the frame set must reach the fragment stage.
    for (const char* name : {"iTime", "viewportWidth", "viewportHeight", "noiseTexture",
                             "cloudsTexture", "cloudsTextureSize", "renderMode"}) {
        EXPECT_GE(program_->uniformLocation(name), 0) << name;
    }
    EXPECT_GE(program_->attributeLocation("position"), 0);
}

TEST_F(SkyShaderInContext, ModeZeroMatchesTheCpuPortOnEveryPixelAtTwoTimes) {
    for (float iTime : {0.0f, 12.5f}) {
        SCOPED_TRACE(iTime);
        OffscreenTarget target(Width, Height);
        ASSERT_TRUE(target.complete());
        draw(iTime, Width, Height, 0);
        const std::vector<std::uint8_t> drawn = target.read();

        int worst = 0;
        for (int y = 0; y < Height; ++y) {
            for (int x = 0; x < Width; ++x) {
                const Rgb8 expected = toBytes(portedPixel(*noiseSampler_, iTime, x, y).colour);
                const Rgb8 actual = readBack(drawn, Width, x, y);
                const int difference = largestDifference(expected, actual);
                worst = std::max(worst, difference);
                ASSERT_LE(difference, ColourTolerance)
                    << "pixel (" << x << ", " << y << "): driver " << actual << ", port "
                    << expected;
            }
        }
        RecordProperty(iTime == 0.0f ? "worstStepAtTime0" : "worstStepAtTime12_5", worst);
    }
}

// Named pixels (window coordinates, y up, 64 x 48): the port's intermediate values show that
// each really is the case it stands for, and the driver's pixel matches the port.
TEST_F(SkyShaderInContext, ModeZeroShowsSunSideOpenSkyDenseCloudAndVignette) {
    struct Spot {
        const char* what;
        int x;
        int y;
    };
    const Spot sunSide{"sun side, above the horizon", 3, 36};
    const Spot awaySide{"other side, same height", 60, 36};
    const Spot openSky{"open sky", 44, 40};
    const Spot denseCloud{"dense cloud below the horizon", 28, 12};
    const Spot corner{"top left corner", 0, 47};

    std::vector<std::uint8_t> drawnAt[2];
    const float times[2] = {0.0f, 12.5f};
    for (int k = 0; k < 2; ++k) {
        const float iTime = times[k];
        SCOPED_TRACE(iTime);
        OffscreenTarget target(Width, Height);
        ASSERT_TRUE(target.complete());
        draw(iTime, Width, Height, 0);
        drawnAt[k] = target.read();
        auto ported = [&](const Spot& s) { return portedPixel(*noiseSampler_, iTime, s.x, s.y); };
        auto drawn = [&](const Spot& s) { return readBack(drawnAt[k], Width, s.x, s.y); };

        for (const Spot& s : {sunSide, awaySide, openSky, denseCloud, corner}) {
            EXPECT_LE(largestDifference(drawn(s), toBytes(ported(s).colour)), ColourTolerance)
                << s.what << ": driver " << drawn(s) << ", port " << toBytes(ported(s).colour);
        }

        EXPECT_LT(ported(openSky).cloudCoverage, 0.01f);
        EXPECT_LT(ported(sunSide).cloudCoverage, 0.01f);
        EXPECT_LT(ported(awaySide).cloudCoverage, 0.01f);
        EXPECT_GT(ported(denseCloud).cloudCoverage, 0.99f);

        // The sun's side of the same sky is brighter and warmer.
        const skyport::Float3 sun = ported(sunSide).sky;
        const skyport::Float3 away = ported(awaySide).sky;
        EXPECT_GT(sun.x, away.x + 0.3f);
        EXPECT_GT(sun.x - sun.z, away.x - away.z + 0.3f);
        EXPECT_GT(drawn(sunSide).r, drawn(awaySide).r + 40);
        EXPECT_GT(drawn(sunSide).r - drawn(sunSide).b, drawn(awaySide).r - drawn(awaySide).b + 40);

        // Half a pixel from two edges the vignette leaves under half of any colour.
        const Rgb8 dark = drawn(corner);
        EXPECT_LE(std::max({dark.r, dark.g, dark.b}), 119) << dark;
    }

    // The sky does not move with time; the clouds do.
    EXPECT_EQ(largestDifference(readBack(drawnAt[0], Width, openSky.x, openSky.y),
                                readBack(drawnAt[1], Width, openSky.x, openSky.y)),
              0);
    EXPECT_GT(largestDifference(readBack(drawnAt[0], Width, denseCloud.x, denseCloud.y),
                                readBack(drawnAt[1], Width, denseCloud.x, denseCloud.y)),
              30);
}

// The shipped stage skips the work whose result is already decided; the literal one does all
// of it. Both draw the same moments at the same sizes and must agree on every pixel to within
// one 8-bit step. How many pixels differ at all is printed and recorded per case.
TEST_F(SkyShaderInContext, ModeZeroMatchesTheLiteralStageOnEveryPixel) {
    struct Moment {
        const char* what;
        float iTime;
    };
    const Moment moments[] = {
        {"start", 0.0f},
        {"dense cloud close to the camera", DenseCloudTime},
        {"cloud before the low sun", SunCloudTime},
        {"an hour in", 3600.0f},
        {"a day in", 86400.0f},
    };
    struct Viewport {
        const char* what;
        int width;
        int height;
    };
    // The wide one shows the sun on its left, at 45 degrees from the view.
    const Viewport viewports[] = {
        {"wide", 200, 64}, {"tall", 64, 144}, {"square", 96, 96}, {"preview", 152, 112}};

    for (const Moment& moment : moments) {
        for (const Viewport& viewport : viewports) {
            SCOPED_TRACE(std::string(moment.what) + ", " + viewport.what);
            OffscreenTarget target(viewport.width, viewport.height);
            ASSERT_TRUE(target.complete());
            draw(moment.iTime, viewport.width, viewport.height, 0, 1024.0f, literal_);
            const std::vector<std::uint8_t> literal = target.read();
            draw(moment.iTime, viewport.width, viewport.height, 0);
            const std::vector<std::uint8_t> shipped = target.read();

            int differing = 0;
            int worst = 0;
            for (int y = 0; y < viewport.height; ++y) {
                for (int x = 0; x < viewport.width; ++x) {
                    const Rgb8 expected = readBack(literal, viewport.width, x, y);
                    const Rgb8 actual = readBack(shipped, viewport.width, x, y);
                    const int difference = largestDifference(expected, actual);
                    if (difference == 0) continue;
                    ++differing;
                    worst = std::max(worst, difference);
                    EXPECT_LE(difference, 1) << "pixel (" << x << ", " << y << "): shipped "
                                             << actual << ", literal " << expected;
                }
            }
            std::printf("  %-32s %-8s %3dx%-3d  %5d of %5d pixels differ, by at most %d\n",
                        moment.what, viewport.what, viewport.width, viewport.height, differing,
                        viewport.width * viewport.height, worst);
            RecordProperty(std::string("differingPixels ") + moment.what + " " + viewport.what,
                           differing);
        }
    }

    // The dense moment really has opaque cloud close by, where the march ends early and the
    // sky is not needed, and the sun's moment cloud lit from behind.
    // The moments are what they stand for: at the dense one the cloud reaches the camera's
    // height straight ahead and is opaque below it, where the march ends early and the sky is
    // not needed; at the sun's one cloud partly covers the sun (window position (52, 32)).
    const skyport::SkyUniforms square{DenseCloudTime, 96.0f, 96.0f};
    EXPECT_GT(skyport::shadeMode0(*noiseSampler_, square, 48.5f, 48.5f).cloudCoverage, 0.4f);
    EXPECT_GT(skyport::shadeMode0(*noiseSampler_, square, 48.5f, 20.5f).cloudCoverage, 0.99f);
    const skyport::SkyUniforms wide{SunCloudTime, 200.0f, 64.0f};
    const float coverageOnSun =
        skyport::shadeMode0(*noiseSampler_, wide, 52.5f, 32.5f).cloudCoverage;
    EXPECT_GT(coverageOnSun, 0.05f);
    EXPECT_LT(coverageOnSun, 0.99f);
}

TEST_F(SkyShaderInContext, ModeOneCopiesTheTexelsOfTheSquareCroppedToTheAspect) {
    struct Case {
        const char* what;
        int width;
        int height;
        float squareSize;
        // The texels the viewport must span: [xFrom, xTo) x [yFrom, yTo).
        int xFrom, xTo, yFrom, yTo;
    };
    const Case cases[] = {
        {"square window: the whole square", 64, 64, 1024.0f, 0, 1024, 0, 1024},
        {"square window, smaller square", 64, 64, 512.0f, 0, 512, 0, 512},
        {"twice as wide: horizontal middle band", 64, 32, 512.0f, 0, 512, 128, 384},
        {"twice as tall: vertical middle band", 32, 64, 256.0f, 64, 192, 0, 256},
        {"4:3 window", 64, 48, 1024.0f, 0, 1024, 128, 896},
    };
    const GLuint coordinates = makeCoordinateTexture();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OffscreenTarget target(c.width, c.height);
        ASSERT_TRUE(target.complete());
        gl::glActiveTexture(GL_TEXTURE0);
        gl::glBindTexture(GL_TEXTURE_2D, coordinates);
        draw(0.0f, c.width, c.height, 1, c.squareSize);
        const std::vector<std::uint8_t> drawn = target.read();

        const skyport::SkyUniforms uniforms{0.0f, static_cast<float>(c.width),
                                            static_cast<float>(c.height)};
        int xMin = 1024, xMax = -1, yMin = 1024, yMax = -1;
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                const std::uint8_t* p = &drawn[static_cast<std::size_t>((y * c.width + x) * 4)];
                const int texelX = p[0] | ((p[2] & 15) << 8);
                const int texelY = p[1] | ((p[2] >> 4) << 8);
                ASSERT_EQ(p[3], 255) << "an RGB texture reads with alpha 1";
                const auto st =
                    skyport::mode1TexCoord(uniforms, c.squareSize, static_cast<float>(x) + 0.5f,
                                           static_cast<float>(y) + 0.5f);
                // Nearest filtering takes the texel whose extent holds the coordinate.
                ASSERT_NEAR(static_cast<float>(texelX) + 0.5f, st[0] * 1024.0f, 0.501f)
                    << "pixel (" << x << ", " << y << ")";
                ASSERT_NEAR(static_cast<float>(texelY) + 0.5f, st[1] * 1024.0f, 0.501f)
                    << "pixel (" << x << ", " << y << ")";
                xMin = std::min(xMin, texelX);
                xMax = std::max(xMax, texelX);
                yMin = std::min(yMin, texelY);
                yMax = std::max(yMax, texelY);
            }
        }
        // The outermost pixel centres lie half a pixel's worth of texels inside the band.
        const int xStep = (c.xTo - c.xFrom) / c.width;
        const int yStep = (c.yTo - c.yFrom) / c.height;
        EXPECT_GE(xMin, c.xFrom);
        EXPECT_LT(xMin, c.xFrom + xStep);
        EXPECT_LT(xMax, c.xTo);
        EXPECT_GE(xMax, c.xTo - xStep);
        EXPECT_GE(yMin, c.yFrom);
        EXPECT_LT(yMin, c.yFrom + yStep);
        EXPECT_LT(yMax, c.yTo);
        EXPECT_GE(yMax, c.yTo - yStep);
    }
    gl::glDeleteTextures(1, &coordinates);
}

TEST_F(SkyShaderInContext, OtherRenderModesLeaveTheTargetAsCleared) {
    for (int mode : {2, -1, 100}) {
        SCOPED_TRACE(mode);
        OffscreenTarget target(16, 12);
        ASSERT_TRUE(target.complete());
        gl::glClearColor(64.0f / 255.0f, 128.0f / 255.0f, 192.0f / 255.0f, 1.0f);
        gl::glClear(GL_COLOR_BUFFER_BIT);
        draw(12.5f, 16, 12, mode);
        const std::vector<std::uint8_t> drawn = target.read();
        for (std::size_t i = 0; i < drawn.size(); i += 4) {
            ASSERT_EQ(drawn[i], 64) << "pixel " << i / 4;
            ASSERT_EQ(drawn[i + 1], 128) << "pixel " << i / 4;
            ASSERT_EQ(drawn[i + 2], 192) << "pixel " << i / 4;
        }
    }
    // The same target drawn in mode 0 does change: the test above would see a draw.
    OffscreenTarget target(16, 12);
    gl::glClear(GL_COLOR_BUFFER_BIT);
    draw(12.5f, 16, 12, 0);
    const std::vector<std::uint8_t> drawn = target.read();
    EXPECT_FALSE(drawn[0] == 64 && drawn[1] == 128 && drawn[2] == 192);
}
}  // namespace
}  // namespace veltarion
