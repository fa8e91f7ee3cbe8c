// The scenes of all windows and the current one.
#include <algorithm>
#include <memory>
#include <vector>

#include "gl/framebuffer_steps.h"
#include "scene/scene.h"
#include "scene/scene_storage.h"

namespace veltarion {

namespace {

struct Scenes {
    std::vector<std::unique_ptr<SceneVariables>> all;  // the first one always present
    SceneVariables* current = nullptr;
    int drawnWindows = 1;
    int lastNumber = 1;  // the first scene's
};

Scenes& scenes() {
    // Created once and never destroyed: the scenes outlive every frame, and no OpenGL call
    // may run from a static destructor after the contexts are gone.
    static Scenes* everyScene = [] {
        auto* made = new Scenes;
        made->all.push_back(std::make_unique<SceneVariables>());
        made->current = made->all.front().get();
        return made;
    }();
    return *everyScene;
}

}  // namespace

SceneVariables& mutableSceneVariables() {
    return *scenes().current;
}

const SceneVariables& sceneVariables() {
    return mutableSceneVariables();
}

SceneVariables* firstScene() {
    return scenes().all.front().get();
}

SceneVariables* addScene(const WindowSize* windowSize) {
    auto scene = std::make_unique<SceneVariables>();
    scene->windowSize = windowSize;
    scene->number = ++scenes().lastNumber;
    scenes().all.push_back(std::move(scene));
    return scenes().all.back().get();
}

void makeSceneCurrent(SceneVariables* scene) {
    scenes().current = scene;
}

void removeScene(SceneVariables* scene) {
    Scenes& every = scenes();
    const auto found = std::find_if(every.all.begin() + 1, every.all.end(),
                                    [scene](const auto& kept) { return kept.get() == scene; });
    if (found == every.all.end()) return;
    // A framebuffer dies with its context, but the texture lives on in the shared objects.
    deleteFramebuffer(scene->frameBuffer);
    gl::glDeleteTextures(1, &scene->frameBufferTexture);
    releaseScene(*scene);
    every.all.erase(found);
    every.current = every.all.front().get();
}

void setDrawnWindowCount(int count) {
    scenes().drawnWindows = count;
}

bool severalWindowsDrawn() {
    return scenes().drawnWindows > 1;
}

void interruptFrameMeasurements() {
    for (const auto& scene : scenes().all)
        if (scene->resolution) scene->resolution->interrupt();
}

bool anySceneMeasuring() {
    const auto& all = scenes().all;
    return std::any_of(all.begin(), all.end(), [](const auto& scene) {
        return scene->resolution && !scene->resolution->resolutionDecided();
    });
}

void finishDrawingForMeasurements() {
    const auto& all = scenes().all;
    const bool measuring = std::any_of(all.begin(), all.end(), [](const auto& scene) {
        return scene->resolution && scene->resolution->measuresDrawingCost();
    });
    if (measuring) gl::glFinish();
}

void releaseScene(SceneVariables& scene) {
    const WindowSize* windowSize = scene.windowSize;
    const int number = scene.number;
    // The drawable borrows the others, so it goes first.
    scene.skyDrawable.reset();
    scene = SceneVariables{};
    scene.windowSize = windowSize;
    scene.number = number;
}

void teardownScene() {
    Scenes& every = scenes();
    // Later scenes go first: they sample the first one's noise texture.
    while (every.all.size() > 1) {
        releaseScene(*every.all.back());
        every.all.pop_back();
    }
    releaseScene(*every.all.front());
    every.current = every.all.front().get();
    every.drawnWindows = 1;
    every.lastNumber = 1;
}

}  // namespace veltarion
