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
#include "scene/resolution_decision.h"
#include "scene/square_copy_pass.h"
#include "scene/window_size.h"

namespace veltarion {

struct SceneVariables {
    // The window the frames are drawn for; gWindowSize for the first scene.
    const WindowSize* windowSize = &gWindowSize;
    // Its resolution decision, with the frame statistics and the drawing cost it reads: its
    // resolutionMode, cloudsTextureSize and resolutionDecided say how the next frame is drawn.
    std::unique_ptr<ResolutionDecision> resolution;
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
    // Counts the windows' scenes from 1 (the first one) in the order they were added, for
    // the diagnostic lines (platform::writeDiagnostic).
    int number = 1;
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
// decideOnlyFromTheFullCount (scene/resolution_decision.h) compares the early decision with
// the one from the full count.
// Releases every scene's objects (their buffer names are deleted through the current OpenGL
// table) and the added scenes; the first scene is current again. The running screensaver
// keeps its scenes until the process ends.
void teardownScene();

}  // namespace veltarion
