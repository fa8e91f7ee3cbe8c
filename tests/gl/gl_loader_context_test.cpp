// The loader against the real OpenGL library with a current context (Mesa under Xvfb).
#include <gtest/gtest.h>

#ifndef GLFW_INCLUDE_NONE  // the libraries' targets usually define it already
#define GLFW_INCLUDE_NONE
#endif
#include <GLFW/glfw3.h>

#include <cstring>
#include <string>
#include <vector>

#include "gl/context_hints.h"
#include "gl/entry_points.h"
#include "gl/call_forms.h"
#include "gl/context_capabilities.h"
#include "gl/gl_loader.h"
#include "platform/platform.h"
#include "support/seam_recorder.h"

namespace veltarion {
namespace {

// One hidden window for the suite, asking for the same 2.0 context as the screensaver.
class GLLoaderWithContext : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        if (glfwInit() != GLFW_TRUE) {
            return;
        }
        glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
        setOpenGLContextHints();
        window_ = glfwCreateWindow(32, 32, "gl loader test", nullptr, nullptr);
    }
    static void TearDownTestSuite() {
        if (window_ != nullptr) {
            glfwDestroyWindow(window_);
            window_ = nullptr;
        }
        glfwTerminate();
    }

    void SetUp() override {
        ASSERT_NE(window_, nullptr) << "no OpenGL window: needs an X display (xvfb-run)";
        glfwMakeContextCurrent(window_);
        saved_ = saveOpenGLEntryPoints();
    }
    void TearDown() override { restoreOpenGLEntryPoints(saved_); }

    fakes::SeamRecorder seams_;

  private:
    static inline GLFWwindow* window_ = nullptr;
    OpenGLEntryPointSnapshot saved_{};
};

TEST_F(GLLoaderWithContext, TheContextIsTheOneTheScreensaverAsksFor) {
    GLFWwindow* window = glfwGetCurrentContext();
    ASSERT_NE(window, nullptr);
    EXPECT_GE(glfwGetWindowAttrib(window, GLFW_CONTEXT_VERSION_MAJOR), 2);
    // A 2.0 request gets the compatibility profile, whose later entry points the scene calls.
    EXPECT_NE(glfwGetWindowAttrib(window, GLFW_OPENGL_PROFILE), GLFW_OPENGL_CORE_PROFILE);
}

TEST_F(GLLoaderWithContext, FindsEveryRequiredEntryPointWithoutReporting) {
    clearOpenGLEntryPoints();
    loadOpenGLEntryPoints();

    EXPECT_TRUE(prepareOpenGLCalls());
    EXPECT_TRUE(missingRequiredOpenGLEntryPoints().empty());
    // Whichever driver runs this, the forms are those its strings report.
    const OpenGLCapabilities context = OpenGLCapabilities::ofCurrentContext();
    EXPECT_EQ(openGLForms(), chooseOpenGLForms(context)) << context.versionText();
    if (context.atLeast(3, 0)) {
        EXPECT_EQ(openGLForms().framebuffer, FramebufferCalls::Core);
    }
    for (std::string_view name : RequiredOpenGLEntryPoints) {
        EXPECT_NE(readOpenGLEntryPoint(*findOpenGLEntryPoint(name)), nullptr) << name;
    }
    EXPECT_TRUE(seams_.quiet());
}

TEST_F(GLLoaderWithContext, CallsReachTheDriverThroughTheTable) {
    clearOpenGLEntryPoints();
    loadOpenGLEntryPoints();
    ASSERT_NE(gl::glGetString, nullptr);
    ASSERT_NE(gl::glReadPixels, nullptr);

    const auto* version = reinterpret_cast<const char*>(gl::glGetString(GL_VERSION));
    ASSERT_NE(version, nullptr);
    EXPECT_GT(std::strlen(version), 0u);

    // Clear to a colour and read it back: proves glClearColor and glClear went to the driver.
    gl::glViewport(0, 0, 32, 32);
    gl::glClearColor(1.0f, 0.0f, 1.0f, 1.0f);
    gl::glClear(GL_COLOR_BUFFER_BIT);
    unsigned char pixel[4] = {0, 0, 0, 0};
    gl::glReadPixels(5, 5, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[0], 255);
    EXPECT_EQ(pixel[1], 0);
    EXPECT_EQ(pixel[2], 255);
    EXPECT_EQ(gl::glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
}  // namespace veltarion
