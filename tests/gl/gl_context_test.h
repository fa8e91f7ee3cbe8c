// Base fixture of the real-context tests: a hidden window with the program's 2.0 context
// hints, made current, with the OpenGL entry points loaded and the forms of the calls chosen
// as the program chooses them; everything put back afterwards.
#pragma once

#include <gtest/gtest.h>

#include <GLFW/glfw3.h>

#include <string>

#include "gl/call_forms.h"
#include "gl/context_hints.h"
#include "gl/gl_loader.h"
#include "support/seam_recorder.h"

namespace veltarion {

class GLContextTest : public ::testing::Test {
  protected:
    // Call from SetUp (wrapped in ASSERT_NO_FATAL_FAILURE).
    void openContext(int width, int height, const char* title) {
        ASSERT_EQ(glfwInit(), GLFW_TRUE) << "needs an X display (run under xvfb-run)";
        glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
        setOpenGLContextHints();
        window_ = glfwCreateWindow(width, height, title, nullptr, nullptr);
        ASSERT_NE(window_, nullptr);
        glfwMakeContextCurrent(window_);
        saved_ = saveOpenGLEntryPoints();
        savedForms_ = openGLForms();
        loadOpenGLEntryPoints();
        // A failure must not end the test program: the recorder keeps the screen and the exit.
        fakes::SeamRecorder seams;
        ASSERT_TRUE(prepareOpenGLCalls())
            << (seams.screens().empty() ? std::string() : seams.screens()[0].reason);
    }

    void closeContext() {
        restoreOpenGLEntryPoints(saved_);
        useOpenGLForms(savedForms_);
        if (window_ != nullptr) glfwDestroyWindow(window_);
        window_ = nullptr;
        glfwTerminate();
    }

    GLFWwindow* window_ = nullptr;

  private:
    OpenGLEntryPointSnapshot saved_{};
    OpenGLForms savedForms_;
};

}  // namespace veltarion
