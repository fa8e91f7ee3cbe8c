// Whether the compositor shows a window: a Wayland compositor answers a surface's frame
// callback when it shows that surface, and not while it shows none of it (its output off,
// another surface over it, another workspace). Each window asks for one before each frame
// it draws; a window whose last request stays unanswered for a while is not seen, and is
// drawn again as soon as the answer comes. Waiting for the answer also paces the frames to
// what the compositor shows.
//
// Power: the patched GLFW never takes the compositor's idle inhibitor, so the compositor
// idles and powers its outputs down as it is set to; nothing else is needed here.
#include <chrono>
#include <cstdint>
#include <map>

#include <GLFW/glfw3.h>
#define GLFW_EXPOSE_NATIVE_WAYLAND
#include <GLFW/glfw3native.h>
#include <wayland-client.h>

#include "platform/linux/continue_signal.h"
#include "platform/platform.h"

namespace veltarion::platform {
namespace {

// Far longer than a frame of any output the compositor shows (and than its own compositing
// takes on a slow machine), short enough that the other windows are barely held up once.
constexpr double UnansweredMeansHiddenSeconds = 0.5;

struct FrameRequest {
    wl_surface* surface = nullptr;
    wl_callback* callback = nullptr;  // the request still unanswered, if any
    double requestedAt = 0.0;
};

double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void onFrameShown(void* data, wl_callback* callback, std::uint32_t /*milliseconds*/) {
    auto* request = static_cast<FrameRequest*>(data);
    wl_callback_destroy(callback);
    if (request->callback == callback) request->callback = nullptr;
}

const wl_callback_listener frameListener{onFrameShown};

// Keyed by window; a new window at a freed window's address has its own surface.
FrameRequest& requestOf(GLFWwindow* window) {
    static std::map<GLFWwindow*, FrameRequest> requests;
    FrameRequest& request = requests[window];
    wl_surface* surface = glfwGetWaylandWindow(window);
    if (request.surface != surface) {
        if (request.callback != nullptr) wl_callback_destroy(request.callback);
        request = FrameRequest{surface};
    }
    return request;
}

// Runs the event loop (input ends the program there as anywhere) until the answer comes or
// the deadline passes.
void waitForAnswer(const FrameRequest& request, double deadline) {
    for (double now = steadySeconds(); request.callback != nullptr && now < deadline;
         now = steadySeconds()) {
        glfwWaitEventsTimeout(deadline - now);
    }
}

// Sent with the next commit, which the frame's buffer swap makes.
void askForNextFrame(FrameRequest& request) {
    request.callback = wl_surface_frame(request.surface);
    wl_callback_add_listener(request.callback, &frameListener, &request);
    request.requestedAt = steadySeconds();
}

}  // namespace

void followPowerSettings() {
    posix::noteContinueSignals();
}

bool windowCanBeSeen(GLFWwindow* window) {
    FrameRequest& request = requestOf(window);
    if (request.surface == nullptr) return true;  // nothing to go by: draw as before
    if (request.callback != nullptr) {
        const double deadline = request.requestedAt + UnansweredMeansHiddenSeconds;
        if (steadySeconds() >= deadline) {
            glfwPollEvents();  // an answer may be waiting unread
            if (request.callback != nullptr) return false;
        } else {
            waitForAnswer(request, deadline);
            if (request.callback != nullptr) return false;
        }
    }
    askForNextFrame(request);
    return true;
}

bool takeResumeNotice() {
    return posix::takeContinueNotice();
}

}  // namespace veltarion::platform
