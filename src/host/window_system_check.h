// Whether the window system can give the screensaver what it draws with, asked before the
// screensaver starts, for a program that can go on as another one when it cannot.
#pragma once

namespace veltarion {

// Opens the window library, and in it a hidden window with the OpenGL context every window
// asks for, then closes both again, saying nothing of what failed: true when both opened.
// On Wayland that asks for a compositor, its xdg-shell and EGL for its surfaces.
bool windowSystemCanDraw();

}  // namespace veltarion
