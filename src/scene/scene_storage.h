// Writable access to the scene's variables, for the files that build, keep and draw scenes.
#pragma once

#include "scene/scene_variables.h"

namespace veltarion {

inline constexpr const char* SkyProgramName = "BackgroundProgram";

// The current scene.
SceneVariables& mutableSceneVariables();
// Releases a scene's objects and leaves it empty, drawn for the same window.
void releaseScene(SceneVariables& scene);
// True while more than one window is drawn per pass of the loop.
bool severalWindowsDrawn();
// Opens the scene's resolution decision for a window of `window`'s size, as for a new
// window: full resolution, fresh frame statistics and drawing cost, and the cost decides
// when several windows share the loop now.
void startMeasuring(SceneVariables& scene, const WindowSize& window);

}  // namespace veltarion
