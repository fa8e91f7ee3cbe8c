// veltarion-render: draws one frame of the screensaver's scene at a fixed time into a window
// of a chosen size and saves it as a PNG.
#include <GLFW/glfw3.h>

#include <cstdio>
#include <string>
#include <vector>

#include "png_output.h"
#include "render_options.h"
#include "render_window.h"
#include "scene/scene.h"
#include "scene/scene_variables.h"

namespace {

constexpr int UsageExit = 2;

void printUsage(const std::string& error) {
    std::fprintf(stderr,
                 "veltarion-render: %s\n"
                 "usage: veltarion-render --time T --size WxH [--small S] --out FILE.png\n",
                 error.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    using namespace veltarion;
    std::string error;
    const auto options =
        tools::parseRenderOptions(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        printUsage(error);
        return UsageExit;
    }

    GLFWwindow* window =
        tools::openRenderWindow(options->width, options->height, "veltarion-render");
    if (window == nullptr) return 1;

    setupScene();
    setSceneTime(options->time);
    if (options->smallSide > 0 && !sceneVariables().offscreenTargetComplete) {
        // A picture of an empty square would pass for a result.
        std::fprintf(stderr,
                     "veltarion-render: this OpenGL driver cannot give the off-screen square "
                     "(--small %d); the screensaver draws at full resolution here\n",
                     options->smallSide);
        tools::closeRenderWindow(window);
        return 1;
    }
    if (options->smallSide > 0) {
        forceResolution(ResolutionMode::Small, options->smallSide);
        // The square's pass samples the noise texture that the previous frame left on unit 1,
        // as every small frame of a real run finds it; a first frame has to put it there.
        renderFrame();
    } else {
        forceResolution(ResolutionMode::Full, MaxCloudsTextureSize);
    }
    renderFrame();
    gl::glFinish();

    const bool written =
        tools::writeBackBufferPng(options->outputPath, options->width, options->height);
    if (!written) std::fprintf(stderr, "cannot write %s\n", options->outputPath.c_str());
    tools::closeRenderWindow(window);
    return written ? 0 : 1;
}
