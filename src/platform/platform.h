// The few operating-system services the rest of Veltarion needs. Implemented by the folders
// of platform/, one per system they speak (platform/CMakeLists.txt says which each program
// takes); nothing outside src/platform/, the About backends, the GLFW attach code and the
// programs may include a system header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/drawing_failure.h"

struct GLFWwindow;

namespace veltarion::platform {

// A native window handle as it arrives on the command line: an HWND on Windows, an X11
// window id on Linux. Both fit in 32 bits.
using HostWindowHandle = std::uint32_t;

// ---- Message boxes and process exit (replaceable, so tests can record them) ----

enum class MessageIcon { Information, Warning };

using MessageBoxFunction = void (*)(const char* text, const char* caption, MessageIcon icon);
using ExitFunction = void (*)(int exitCode);

// Modal box without an owner window. The default shows the system's box and, on Linux,
// also writes the text to standard error.
void showMessageBox(const char* text, const char* caption, MessageIcon icon);
// Ends the process through the normal exit path (static destructors and exit handlers run).
// A replacement used by tests may return; callers must not rely on it not returning.
void exitProcess(int exitCode);

// Install a replacement; returns the previous function. nullptr restores the default.
MessageBoxFunction setMessageBoxFunction(MessageBoxFunction replacement);
ExitFunction setExitFunction(ExitFunction replacement);

// Where this launch draws, told once it is known (before that: nowhere, and a failure shows
// nothing). A failure then shows itself there.
void setFailureSurface(FailureSurface surface, HostWindowHandle hostWindow);

// What a failure shows, replaceable like the box and the exit: the default shuts the window
// library down (which gives a changed display mode back), then covers every monitor with a
// black window or writes the line into the host's window, and returns once the user or the
// host ends it (a key, a button, the host's window closed, destroyed or disabled) or at once
// when there is nothing to show.
using FailureScreenFunction = void (*)(const FailureScreen& screen);
FailureScreenFunction setFailureScreenFunction(FailureScreenFunction replacement);

// The one way a failure that stops the flight from drawing ends the program, never with a
// box: the reason (and `detail`, the driver's own words) through reportNotice, the failure
// screen on this launch's surface, then exit code 0 like every other way of ending. Returns
// only when a test has replaced the exit; callers then stop what they were doing.
void exitOnFailure(DrawingFailure failure, const std::string& detail = {});

// A remark about how the program runs on this machine that stops nothing (an older graphics
// driver's limits): one line "Veltarion: <text>" on standard error on Linux; the debugger's
// output on Windows, where a screensaver has no console.
void reportNotice(const char* text);

// ---- Embedded resources ----

// Bytes of a resource of the executable (or of the overlay), valid for the process's life.
struct ResourceBytes {
    const unsigned char* data = nullptr;
    std::size_t size = 0;
};

// Looks a resource up by type name ("TEXTFILE") and id: first in the overlay, then in the
// executable. std::nullopt when neither has it.
std::optional<ResourceBytes> findResource(std::string_view type, int id);

// 32-bit pixels of a bitmap resource, rows in stored (bottom-up) order, each pixel the bytes
// blue, green, red, fourth byte.
struct BitmapPixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> bgra;  // width * height * 4 bytes
};
std::optional<BitmapPixels> loadBitmapPixels(int id);

// In-memory resources that take precedence over the executable's own. Tests and the mesh
// tool put their own texts here. Keys are (type, id); for bitmaps the type is "BITMAP" and
// the bytes are a BMP file's.
class ResourceOverlay {
  public:
    static void set(std::string type, int id, std::string bytes);
    static void clear();
    static const std::string* find(std::string_view type, int id);

  private:
    static std::map<std::pair<std::string, int>, std::string>& entries();
};

// ---- Single instance ----

// Creates the per-user marker of that name; false when it already existed (another live
// process holds it). Any other failure counts as first. The marker is held until exit or
// until releaseInstanceMarkers.
bool acquireInstanceMarker(const char* name);
// Lets go of every marker this process holds, so that the next launch may start before
// this process has finished ending.
void releaseInstanceMarkers();

// ---- Power and visibility ----

// Called once the screensaver's windows are open, and again whenever a window has taken a
// monitor since: gives the display back to the system's power settings (GLFW asks Windows to
// keep it lit while a full-screen window exists) and follows what windowCanBeSeen and
// takeResumeNotice report.
void followPowerSettings();
// Whether anyone can see `window` now: false while the display is asleep, or while the
// window or one of its ancestors is hidden (a host that hides its preview, a daemon that
// unmaps its window), or, on Wayland, while the compositor shows none of it. Asked once per
// window before each frame drawn in it; on Wayland it waits there for the compositor to call
// for that window's next frame, which paces the frames.
bool windowCanBeSeen(GLFWwindow* window);
// Drops whatever windowCanBeSeen keeps about `window`: called before the window is
// destroyed (a later window may get its address), and before a hidden window is shown
// again (nothing it asked for while hidden will be answered).
void forgetWindow(GLFWwindow* window);
// True once for each stop and continue of the process, or wake-up of the system from sleep,
// since the previous call: the time in between was not spent drawing.
bool takeResumeNotice();

// What the machine runs on, followed while the program runs (the system's notices are read
// here, so it is asked before each frame and answers at once). Mains where the system cannot
// tell: no battery, no power service.
enum class PowerSource { Mains, Battery };
PowerSource powerSource();

// ---- The user's system settings ----

// Reads the system-wide settings the window library changes while it runs (on Windows the
// foreground lock timeout and mouse trails, on X11 the server's screen saver) and has those that
// differ put back as the process ends, whichever way it ends: std::exit from a callback or a
// failure, or a return from the entry point. Called before the window library starts; later calls
// do nothing.
void rememberSystemSettings();

// ---- Diagnostics ----

// Whether the environment variable VELTARION_DIAGNOSTICS is set to something other than
// nothing or "0": then the program tells a developer on standard error what it decides.
bool diagnosticsWanted();
// "Veltarion: " and `line` on standard error when diagnostics are wanted; else nothing.
void writeDiagnostic(const std::string& line);

// ---- System facts ----

// Called right before glfwInit: asks a window library that carries more than one window
// system (GLFW 3.4 on Linux: X11 and Wayland) for the one this program draws with.
void chooseWindowSystem();

// Windows version as major * 10 + minor; the Linux build reports a modern system.
int systemVersion();
// Whether windows draw through EGL on Wayland: there the compositor's frame callbacks pace
// every window, and a hidden window has no toplevel left for a monitor to place.
bool drawsThroughWaylandEgl();

// ---- Host window (preview) ----

// Client size of the host window; std::nullopt when it cannot be read.
std::optional<std::pair<int, int>> hostWindowClientSize(HostWindowHandle host);
// False once the host has disabled (Windows) or destroyed its window, or (Windows) the
// preview's own window inside it is gone. Asked once per frame; on Windows it also keeps
// the preview's window at the host's client size.
bool hostWindowUsable(HostWindowHandle host);
// A GLFW window with its own context drawing into the host's window: on Windows attached to
// a child window of this process that covers the host's client area (hosts end a preview
// by closing that child), on X11 embedded as a child of the host; nullptr on failure.
GLFWwindow* attachToHostWindow(HostWindowHandle host);

// ---- OpenGL entry points ----

using GLProc = void (*)();
// Opens the system OpenGL library for the lookups below; closeOpenGLLibrary drops it.
void openOpenGLLibrary();
void closeOpenGLLibrary();
// Per-context lookup first (wglGetProcAddress / glXGetProcAddressARB), then the library's
// own export table (GetProcAddress / dlsym). nullptr when neither knows the name.
GLProc lookupOpenGLEntryPoint(const char* name);

// ---- Shell ----

// Opens a web address with the desktop's default handler. Failures are ignored: the About
// window that asks has nothing useful to tell the user.
// `owner` is the native window that asks (may be null).
void openWebAddress(const char* address, void* owner);

}  // namespace veltarion::platform
