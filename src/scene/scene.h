// The cloud scene as the main loop sees it.
#pragma once

namespace veltarion {

struct SceneVariables;
struct WindowSize;

// Every window draws a scene of its own; the three calls below act on the current one. The
// first scene draws at gWindowSize and is current until another one is chosen.
SceneVariables* firstScene();
// A new scene, not yet built, for another window whose frames are drawn at `windowSize`
// (borrowed; it must outlive the scene).
SceneVariables* addScene(const WindowSize* windowSize);
void makeSceneCurrent(SceneVariables* scene);
// With its window's context current: deletes what the scene made for that context alone (its
// off-screen target), releases its objects and forgets it; the first scene is current
// afterwards. For a window that closes while the others go on; the first scene stays.
void removeScene(SceneVariables* scene);
// How many windows each pass of the loop draws, 1 unless told; read when a scene is built.
// A scene built for one window decides its resolution from the period between its frames; one
// built while there are more (where that period holds every window's drawing and the wait for
// the display) decides from what its own drawing costs.
void setDrawnWindowCount(int count);

// Builds the current scene once, with its window's context current: its own programs, buffers,
// frame statistics, scene state, camera and off-screen target, so every window measures its
// own frames, keeps its own aspect and draws with its own uniforms. A later scene, for a window
// whose context shares objects with the first one's, samples the first one's noise texture.
void setupScene();
// Stores the animation time for the next frame, in seconds.
void setSceneTime(float seconds);
// Draws one frame into the current framebuffer, at the size of the scene's window.
void renderFrame();
// Tells every scene's frame measurement that the period under way holds a pause (nothing
// was drawn, or the process or the system was asleep), so the resolution decision leaves it
// out: the frame period under way, and the drawing cost measured in the last pass of the loop.
void interruptFrameMeasurements();
// Whether any window's resolution decision is still open.
bool anySceneMeasuring();
// With a window's context current, right after its buffers were swapped: while any window
// measures what its own drawing costs, waits until this window's drawing and swap are done,
// so that the next window's measurement cannot count them as its own. Else nothing.
void finishDrawingForMeasurements();

}  // namespace veltarion
