// Writable access to the scene's variables, for the two files that build and draw the scene.
#pragma once

#include "scene/scene_variables.h"

namespace veltarion {

inline constexpr const char* SkyProgramName = "BackgroundProgram";

SceneVariables& mutableSceneVariables();

}  // namespace veltarion
