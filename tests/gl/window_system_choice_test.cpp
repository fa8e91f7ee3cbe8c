// The X11 program's choice of GLFW's X11 backend, made before glfwInit. On GLFW 3.3 (one
// backend) nothing is chosen: no error reaches the callback, which would show it in a box,
// and GLFW starts on the X server as before. (On 3.4 the Debian 13 end-to-end tests check it.)
#include <gtest/gtest.h>

#include <vector>

#include <GLFW/glfw3.h>
#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3native.h>

#include "platform/platform.h"

namespace veltarion {
namespace {

std::vector<int>& reportedErrors() {
    static std::vector<int> codes;
    return codes;
}

void recordError(int code, const char* /*description*/) {
    reportedErrors().push_back(code);
}

TEST(WindowSystemChoice, ReportsNoErrorAndGlfwStartsOnTheXServer) {
    reportedErrors().clear();
    const GLFWerrorfun previous = glfwSetErrorCallback(recordError);
    platform::chooseWindowSystem();
    EXPECT_EQ(reportedErrors(), std::vector<int>{});
    ASSERT_EQ(glfwInit(), GLFW_TRUE) << "needs an X display";
    EXPECT_NE(glfwGetX11Display(), nullptr);
    EXPECT_EQ(reportedErrors(), std::vector<int>{});
    glfwTerminate();
    glfwSetErrorCallback(previous);
}

}  // namespace
}  // namespace veltarion
