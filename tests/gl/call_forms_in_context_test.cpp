// The older forms of the square's and the noise texture's calls, forced on the real driver:
// every form draws the same pixels as the one the driver chose, and no form, path or frame
// raises an OpenGL error.
#include <gtest/gtest.h>

#include "gl/scene_context_test.h"

#ifndef GLFW_INCLUDE_NONE
#define GLFW_INCLUDE_NONE
#endif
#include <GLFW/glfw3.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "gl/call_forms.h"
#include "gl/context_capabilities.h"
#include "gl/entry_points.h"
#include "scene/scene.h"
#include "scene/scene_variables.h"
#include "scene/window_size.h"

namespace veltarion {
namespace {

constexpr int Width = 96;
constexpr int Height = 64;

struct NamedForms {
    const char* name;
    OpenGLForms forms;
};

using enum FramebufferCalls;
using enum ColorAttachment;
using enum TextureAllocation;
using enum NoiseTexels;

// From the newest to the oldest; the driver's own choice is the reference.
const NamedForms FormsToForce[] = {
    {"newest", NewestOpenGLForms},
    {"glFramebufferTexture2D", {Core, Texture2D, Immutable, Float32}},
    {"glTexImage2D per level", {Core, Texture2D, LevelByLevel, Float32}},
    {"16-bit noise", {Core, AnyTarget, Immutable, Normalized16}},
    {"EXT framebuffer object, 16-bit noise", OldestOffscreenForms},
    {"no framebuffer object", {Unavailable, Texture2D, LevelByLevel, Normalized16}},
};

// Every OpenGL error the driver reports: through the debug output where the context has it
// (with the driver's own words), and through glGetError in any case.
class ErrorLog {
  public:
    explicit ErrorLog(const OpenGLCapabilities& context) {
        if ((context.atLeast(4, 3) || context.offers("GL_KHR_debug")) &&
            gl::glDebugMessageCallback != nullptr) {
            gl::glEnable(GL_DEBUG_OUTPUT);
            gl::glEnable(GL_DEBUG_OUTPUT_SYNCHRONOUS);
            gl::glDebugMessageCallback(&ErrorLog::onMessage, this);
        }
    }
    ~ErrorLog() {
        if (gl::glDebugMessageCallback != nullptr) gl::glDebugMessageCallback(nullptr, nullptr);
    }
    ErrorLog(const ErrorLog&) = delete;
    ErrorLog& operator=(const ErrorLog&) = delete;

    // What happened since the last look, as one text per error ("" when nothing).
    std::string take(const std::string& step) {
        for (GLenum error = gl::glGetError(); error != GL_NO_ERROR; error = gl::glGetError()) {
            messages_ += step + ": glGetError " + std::to_string(error) + "\n";
        }
        std::string taken;
        taken.swap(messages_);
        return taken;
    }

  private:
    static void VELTARION_GL_APIENTRY onMessage(GLenum, GLenum type, GLuint, GLenum, GLsizei,
                                                const GLchar* message, const void* self) {
        if (type != GL_DEBUG_TYPE_ERROR) return;
        auto* log = static_cast<ErrorLog*>(const_cast<void*>(self));
        log->messages_ += std::string("debug output: ") + message + "\n";
    }

    std::string messages_;
};

class CallFormsInContext : public SceneContextTest {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(openSceneContext(Width, Height, "call forms test"));
        driverForms_ = openGLForms();
        context_ = OpenGLCapabilities::ofCurrentContext();
    }
    void TearDown() override { closeSceneContext(); }

    // Whether the driver also offers `forms`: older forms are kept by every compatibility
    // context, the EXT calls only where the extension is listed.
    bool driverOffers(const OpenGLForms& forms) const {
        if (forms.framebuffer == Extension && !context_.offers("GL_EXT_framebuffer_object")) {
            return false;
        }
        const OpenGLForms best = chooseOpenGLForms(context_);
        if (forms.framebuffer == Core && best.framebuffer != Core) return false;
        if (forms.colorAttachment == AnyTarget && best.colorAttachment != AnyTarget) return false;
        if (forms.textureAllocation == Immutable && best.textureAllocation != Immutable) {
            return false;
        }
        return forms.noiseTexels != Float32 || best.noiseTexels == Float32;
    }

    // The window's pixels after one frame at `time`, full or through a square of `side`.
    std::vector<std::uint8_t> frame(float time, int side) {
        if (side > 0) {
            forceResolution(ResolutionMode::Small, side);
        } else {
            forceResolution(ResolutionMode::Full, MaxCloudsTextureSize);
        }
        setSceneTime(time);
        renderFrame();
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(Width * Height * 3));
        gl::glFinish();
        gl::glPixelStorei(GL_PACK_ALIGNMENT, 1);
        gl::glReadPixels(0, 0, Width, Height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    OpenGLForms driverForms_;
    OpenGLCapabilities context_;
};

int largestDifference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    int largest = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        largest = std::max(largest, std::abs(int{a[i]} - int{b[i]}));
    }
    return largest;
}

TEST_F(CallFormsInContext, EveryOlderFormDrawsTheSamePixelsOnBothPaths) {
    // A cloud before the low sun, and dense cloud at the camera.
    const float times[] = {33.0f, 235.5f};
    const int sides[] = {0, 256, 64};
    std::vector<std::vector<std::uint8_t>> reference;
    setupScene();
    ASSERT_TRUE(sceneVariables().offscreenTargetComplete || !driverOffers(NewestOpenGLForms));
    for (float time : times) {
        for (int side : sides) {
            // The first small frame finds the noise texture where a real run's would.
            if (side > 0) frame(time, side);
            reference.push_back(frame(time, side));
        }
    }
    teardownScene();

    int compared = 0;
    for (const NamedForms& candidate : FormsToForce) {
        if (!driverOffers(candidate.forms)) {
            std::printf("  %-40s not offered by %s\n", candidate.name,
                        context_.versionText().c_str());
            continue;
        }
        SCOPED_TRACE(candidate.name);
        useOpenGLForms(candidate.forms);
        setupScene();
        const bool square = candidate.forms.framebuffer != Unavailable;
        EXPECT_EQ(sceneVariables().offscreenTargetComplete, square);
        std::size_t index = 0;
        for (float time : times) {
            for (int side : sides) {
                const std::vector<std::uint8_t>& expected = reference[index++];
                if (side > 0 && !square) continue;
                if (side > 0) frame(time, side);
                EXPECT_EQ(largestDifference(frame(time, side), expected), 0)
                    << "at " << time << " s, " << (side > 0 ? "square " : "full")
                    << (side > 0 ? std::to_string(side) : std::string());
                ++compared;
            }
        }
        teardownScene();
        useOpenGLForms(driverForms_);
    }
    std::printf("  %d pictures compared on %s\n", compared, context_.versionText().c_str());
    EXPECT_GE(compared, 6);
}

TEST_F(CallFormsInContext, NoOpenGLErrorInSetupOrTheFirstFramesOfEitherPath) {
    std::vector<NamedForms> runs = {{"the driver's choice", driverForms_}};
    for (const NamedForms& candidate : FormsToForce) {
        if (driverOffers(candidate.forms)) runs.push_back(candidate);
    }
    for (const NamedForms& run : runs) {
        SCOPED_TRACE(run.name);
        useOpenGLForms(run.forms);
        ErrorLog errors(context_);
        EXPECT_EQ(errors.take("before setup"), "");
        setupScene();
        EXPECT_EQ(errors.take("setup"), "");
        // The path a run takes: frames at full resolution while measuring, then the square.
        for (int i = 0; i < 3; ++i) {
            frame(10.0f + 0.1f * static_cast<float>(i), 0);
            EXPECT_EQ(errors.take("full frame " + std::to_string(i)), "");
        }
        if (run.forms.framebuffer != Unavailable) {
            // Three frames of a small square, and one of the largest.
            for (const auto& [side, frames] : {std::pair{256, 3}, std::pair{1024, 1}}) {
                for (int i = 0; i < frames; ++i) {
                    frame(11.0f + 0.1f * static_cast<float>(i), side);
                    EXPECT_EQ(errors.take("square " + std::to_string(side) + " frame " +
                                          std::to_string(i)),
                              "");
                }
            }
        }
        teardownScene();
        EXPECT_EQ(errors.take("teardown"), "");
    }
    useOpenGLForms(driverForms_);
}

// The log above must see an error when there is one, or its silence proves nothing.
TEST_F(CallFormsInContext, TheErrorLogSeesAnError) {
    ErrorLog errors(context_);
    gl::glEnableVertexAttribArray(0xFFFFFFFFu);
    EXPECT_NE(errors.take("enable at -1"), "");
    EXPECT_EQ(errors.take("nothing since"), "");
}

}  // namespace
}  // namespace veltarion
