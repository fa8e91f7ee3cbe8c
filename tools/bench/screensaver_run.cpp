#include "screensaver_run.h"

#include <GLFW/glfw3.h>

#include <cstdio>

#include "host/launcher.h"
#include "scene/scene_variables.h"

namespace veltarion::tools {

namespace {

struct Watch {
    double stopAtSeconds = 0.0;
    int periodsReported = 0;
    bool resolutionReported = false;
};

Watch& watch() {
    static Watch state;
    return state;
}

void reportResolution(const SceneVariables& scene) {
    if (scene.resolution->resolutionMode() == ResolutionMode::Full)
        std::printf("resolution Full\n");
    else
        std::printf("resolution Small %d\n", scene.resolution->cloudsTextureSize());
}

// Read by the frame statistics at every tick; the scene exists by then.
double watchingClock() {
    const double now = glfwGetTime();
    Watch& state = watch();
    const SceneVariables& scene = sceneVariables();
    const FrameStatistics& statistics = scene.resolution->frameStatistics();
    if (statistics.count() > state.periodsReported) {
        // The first period ends with the second tick, after the first frame's swap.
        if (state.periodsReported == 0) std::printf("first-frame\n");
        state.periodsReported = statistics.count();
        std::printf("period %.3f\n", static_cast<double>(statistics.lastPeriod()));
    }
    if (scene.resolution->resolutionDecided() && !state.resolutionReported) {
        reportResolution(scene);
        state.resolutionReported = true;
    }
    std::fflush(stdout);
    if (now >= state.stopAtSeconds) glfwSetWindowShouldClose(glfwGetCurrentContext(), GLFW_TRUE);
    return now;
}

}  // namespace

int runWatchedScreensaver(int seconds) {
    // The window library's timer starts with the screensaver's window, at 0.
    watch().stopAtSeconds = seconds;
    setSceneFrameClock(&watchingClock);
    return runLauncher("/s", nullptr, 0);
}

}  // namespace veltarion::tools
