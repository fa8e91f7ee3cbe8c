// The cloud scene's objects and its adaptive-resolution state, built once per window by
// setupScene and changed only by renderFrame. Exposed read-only, plus a few hooks for tests
// and tools.
#pragma once

#include <memory>

#include "drawables/glfw_drawable_sky.h"
#include "drawables/scene_state.h"
#include "gl/entry_points.h"
#include "math/camera.h"
#include "render/bitmap_texture.h"
#include "render/program_registry.h"
#include "scene/drawing_cost.h"
#include "scene/frame_statistics.h"
#include "scene/resolution_mode.h"
#include "scene/square_copy_pass.h"
#include "scene/window_size.h"

namespace veltarion {

struct SceneVariables {
    // The window the frames are drawn for; gWindowSize for the first scene.
    const WindowSize* windowSize = &gWindowSize;
    std::unique_ptr<FrameStatistics> frameStatistics;
    // Read instead of the frame statistics while several windows share the loop.
    std::unique_ptr<DrawingCostMeter> drawingCost;
    // Set when the scene starts measuring while several windows share the loop; kept until it
    // measures again.
    bool decidesFromDrawingCost = false;
    // Shared by the scenes of windows whose contexts share objects, as are the sky's buffers.
    std::shared_ptr<ProgramRegistry> programRegistry;
    std::unique_ptr<SceneState> sceneState;
    std::unique_ptr<Camera> camera;
    std::shared_ptr<BitmapTexture> noiseTexture;
    std::unique_ptr<GLFWDrawableSky> skyDrawable;
    // Stretches the off-screen square over the window in the small-resolution path.
    std::shared_ptr<SquareCopyPass> squareCopy;
    // Framebuffer objects belong to one context: every scene has its own target.
    GLuint frameBuffer = 0;
    GLuint frameBufferTexture = 0;
    // False when the driver called the off-screen target incomplete: the scene then stays at
    // full resolution rather than stretching a texture that was never drawn.
    bool offscreenTargetComplete = false;
    GLint noiseTextureLocation = -1;
    GLint cloudsTextureLocation = -1;
    GLint cloudsTextureSizeLocation = -1;
    GLint renderModeLocation = -1;
    ResolutionMode resolutionMode = ResolutionMode::Full;
    int cloudsTextureSize = MaxCloudsTextureSize;
    bool resolutionDecided = false;
    // The window size the decision is measured (or was made) for; another size opens it again.
    int measuredWidth = 0;
    int measuredHeight = 0;
    // Counts the windows' scenes from 1 (the first one) in the order they were added, for
    // the diagnostic lines (platform::writeDiagnostic).
    int number = 1;
    // Sum of the frame periods after the warm-up, drawn back to back, that the decision has
    // seen so far.
    float decisionPeriodsTotalMs = 0.0f;
};

// The current scene.
const SceneVariables& sceneVariables();

// ---- Hooks for tests and developer tools; the screensaver itself never calls them ----

// The clock the next setupScene gives its frame statistics; nullptr means glfwGetTime.
void setSceneFrameClock(FrameStatistics::Clock clock);
// Settles the resolution as if the decision had chosen it (`cloudsTextureSize` 1 to 1024) for
// the window's current size.
void forceResolution(ResolutionMode mode, int cloudsTextureSize);
// With true, the small path ray-marches every texel of the square, as it did before it kept
// to the band the copy reads; false (the default) goes back to the band. For comparing the
// two: the window's pixels are the same either way.
void marchWholeSquare(bool whole);
// With true, a scene decides its resolution only once it has every sample of the full count,
// as it did before it decided as soon as the samples settle the choice; false (the default)
// goes back to deciding early. For comparing the two: the choice is the same either way.
void decideOnlyFromTheFullCount(bool onlyFullCount);
// Releases every scene's objects (their buffer names are deleted through the current OpenGL
// table) and the added scenes; the first scene is current again. The running screensaver
// keeps its scenes until the process ends.
void teardownScene();

}  // namespace veltarion
