// Writable access to the scene's variables, for the files that build, keep and draw scenes.
#pragma once

#include "scene/scene_variables.h"

namespace veltarion {

inline constexpr const char* SkyProgramName = "BackgroundProgram";

// The current scene.
SceneVariables& mutableSceneVariables();
// Releases a scene's objects and leaves it empty, drawn for the same window.
void releaseScene(SceneVariables& scene);
// True while more than one window is drawn per pass of the loop: a resolution decision that
// opens now decides from the drawing's cost.
bool severalWindowsDrawn();

}  // namespace veltarion
