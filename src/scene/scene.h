// The cloud scene as the main loop sees it.
#pragma once

namespace veltarion {

// Builds the scene once, with the window's context current.
void setupScene();
// Stores the animation time for the next frame, in seconds.
void setSceneTime(float seconds);
// Draws one frame into the current framebuffer.
void renderFrame();

}  // namespace veltarion
