// The Wayland program's guard against a compositor that stops answering. GLFW's waits for the
// compositor (its round trips when it starts and when it shows a window, its flush of a full
// socket) and Mesa's (setting EGL up, a buffer to come back) have no time limit, so a
// compositor that hangs would hold the program, and an idle daemon waiting for it to end,
// for ever. A thread of its own asks the compositor for a round trip every few seconds, on a
// connection of its own; when one stays unanswered for long, or that connection is lost, it
// says so on standard error and ends the process with exit code 0, wherever the main thread
// is waiting.
#pragma once

#include "platform/wayland/compositor_round_trip.h"

namespace veltarion::platform::wayland {

// Asks the compositor that GLFW connects to (WAYLAND_DISPLAY) for a first round trip in the
// launch's time (LaunchAnswerSeconds) and, when it answers, starts the watch. Returns that
// first answer. A compositor that started this process with a connection of its own
// (WAYLAND_SOCKET) offers no second one: nothing is watched, and the answer is Answered.
CompositorAnswer watchCompositor();

}  // namespace veltarion::platform::wayland
