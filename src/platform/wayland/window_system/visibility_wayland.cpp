// Whether the compositor shows a window: a Wayland compositor answers a surface's frame
// callback when it shows that surface, and not while it shows none of it (its output off,
// another surface over it, another workspace). Each window asks for one before each frame
// it draws, and that request goes out with the frame's buffer swap. A window whose request
// stays unanswered for a while after that swap is not seen, and is drawn again as soon as
// the answer comes. Waiting for the answer is what paces the frames: every window swaps
// with interval 0, so Mesa never waits for the compositor on its own, without a timeout.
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

#include "platform/posix/continue_signal.h"
#include "platform/platform.h"

namespace veltarion::platform {
namespace {

// Far longer than a frame of any output the compositor shows (and than its own compositing
// takes on a slow machine), short enough that the other windows are barely held up once.
constexpr double UnansweredMeansHiddenSeconds = 0.5;

struct FrameRequest {
    wl_callback* callback = nullptr;  // sent with the window's last frame, still unanswered
    // When the compositor has had long enough to answer: set at the first look after the
    // frame went out, so however long a slow frame took to draw, none of it counts.
    double deadline = 0.0;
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

// By window, until forgetWindow: the listener holds the address of its window's entry.
std::map<GLFWwindow*, FrameRequest>& frameRequests() {
    static std::map<GLFWwindow*, FrameRequest> requests;
    return requests;
}

// Runs the event loop until the answer comes or the deadline passes, at least once: input
// ends the program in there as anywhere, and an answer may be waiting unread.
void waitForAnswer(const FrameRequest& request) {
    glfwPollEvents();
    for (double now = steadySeconds(); request.callback != nullptr && now < request.deadline;
         now = steadySeconds()) {
        glfwWaitEventsTimeout(request.deadline - now);
    }
}

// Sent with the next commit, which the frame's buffer swap makes.
void askForNextFrame(FrameRequest& request, wl_surface* surface) {
    request.callback = wl_surface_frame(surface);
    wl_callback_add_listener(request.callback, &frameListener, &request);
    request.deadline = 0.0;
}

}  // namespace

void followPowerSettings() {
    posix::noteContinueSignals();
}

bool windowCanBeSeen(GLFWwindow* window) {
    wl_surface* surface = glfwGetWaylandWindow(window);
    if (surface == nullptr) return true;  // nothing to go by: draw as before
    FrameRequest& request = frameRequests()[window];
    if (request.callback != nullptr) {
        if (request.deadline == 0.0) {
            request.deadline = steadySeconds() + UnansweredMeansHiddenSeconds;
        }
        waitForAnswer(request);
        if (request.callback != nullptr) return false;
    }
    askForNextFrame(request, surface);
    return true;
}

void forgetWindow(GLFWwindow* window) {
    const auto found = frameRequests().find(window);
    if (found == frameRequests().end()) return;
    // An answer that still comes is dropped with the request.
    if (found->second.callback != nullptr) wl_callback_destroy(found->second.callback);
    frameRequests().erase(found);
}

bool takeResumeNotice() {
    return posix::takeContinueNotice();
}

}  // namespace veltarion::platform
