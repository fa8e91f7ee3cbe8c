#include "platform/x11/window_system/glfw_attach_x11.h"

#include <cstdlib>
#include <map>
#include <string>
#include <system_error>
#include <thread>

#include <GLFW/glfw3.h>
#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3native.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include "platform/posix/end_signals.h"
#include "platform/x11/x11_errors.h"

namespace {

constexpr char AttachPropertyName[] = "GLFW";

// Hosts of the windows attached so far, so that detaching can clear the property. Used on
// the main thread only.
std::map<GLFWwindow*, Window>& attachedHosts() {
    static std::map<GLFWwindow*, Window> hosts;
    return hosts;
}
std::string gDisplayName;

bool isChildOf(Display* display, Window child, Window parent) {
    Window root = 0;
    Window actualParent = 0;
    Window* children = nullptr;
    unsigned int childCount = 0;
    if (XQueryTree(display, child, &root, &actualParent, &children, &childCount) == 0) {
        return false;
    }
    if (children != nullptr) {
        XFree(children);
    }
    return actualParent == parent;
}

// The host's mark goes when the process ends: on an ending signal through the watcher below,
// on a normal exit (main returns, or a failure ends it after attaching) here, through a
// connection of its own so that it works whatever state GLFW is in by then.
void removeMarksAtExit() {
    const std::map<GLFWwindow*, Window>& hosts = attachedHosts();
    if (hosts.empty()) {
        return;
    }
    Display* display = XOpenDisplay(gDisplayName.c_str());
    if (display == nullptr) {
        return;
    }
    const Atom property = XInternAtom(display, AttachPropertyName, False);
    for (const auto& [window, host] : hosts) {
        XDeleteProperty(display, host, property);
    }
    XCloseDisplay(display);  // flushes the requests first
}

void removeMarkAndEnd(Display* display, Window host, Atom property) {
    XDeleteProperty(display, host, property);
    XSync(display, False);
    veltarion::platform::posix::endProcessNow();
}

// A small thread with its own connection watches the host while we draw into it:
// - X11 does not resize a child with its parent, so it resizes our window to match the host
//   (GLFW then sees the ConfigureNotify of its own window and calls the size callback);
// - it is handed the ending signals, which the main thread took before it marked the host, so
//   that they remove the host's mark before the process ends, at once, whatever frame the
//   main thread is drawing; a signal that came before the thread ran waits for it.
// It ends when either window is destroyed, and gives the ending back.
class HostWatcher {
  public:
    HostWatcher(Display* display, Window host, Window child, int endRequests)
        : display_(display), host_(host), child_(child), endRequests_(endRequests) {}

    void run() {
        property_ = XInternAtom(display_, AttachPropertyName, False);
        XSelectInput(display_, host_, StructureNotifyMask);
        XSelectInput(display_, child_, StructureNotifyMask);
        // Either window may have gone, or the host changed size, before the selection took
        // effect; from here on every change arrives as an event.
        XWindowAttributes hostAttributes{};
        XWindowAttributes childAttributes{};
        if (XGetWindowAttributes(display_, host_, &hostAttributes) != 0 &&
            XGetWindowAttributes(display_, child_, &childAttributes) != 0) {
            resizeChild(hostAttributes.width, hostAttributes.height);
            while (handleEvents()) {
                waitForServerOr(endRequests_);
            }
        }
        if (veltarion::platform::posix::giveBackEndRequests()) {
            removeMarkAndEnd(display_, host_, property_);
        }
        finish();
    }

  private:
    void resizeChild(int width, int height) {
        XResizeWindow(display_, child_, static_cast<unsigned int>(width),
                      static_cast<unsigned int>(height));
        XFlush(display_);
    }

    // Handles every event that has arrived; false once a window is gone.
    bool handleEvents() {
        while (XPending(display_) > 0) {
            XEvent event{};
            XNextEvent(display_, &event);
            if (event.type == DestroyNotify) {
                return false;
            }
            if (event.type == ConfigureNotify && event.xconfigure.window == host_) {
                resizeChild(event.xconfigure.width, event.xconfigure.height);
            }
        }
        return true;
    }

    // Sleeps until the server sends something or an ending is asked for; the ending removes
    // the host's mark and ends the process here.
    void waitForServerOr(int endRequests) {
        pollfd waits[2] = {{ConnectionNumber(display_), POLLIN, 0}, {endRequests, POLLIN, 0}};
        const nfds_t count = endRequests >= 0 ? 2 : 1;
        if (::poll(waits, count, -1) > 0 && count == 2 && (waits[1].revents & POLLIN) != 0) {
            removeMarkAndEnd(display_, host_, property_);
        }
    }

    void finish() { XCloseDisplay(display_); }

    Display* display_;
    Window host_;
    Window child_;
    int endRequests_;
    Atom property_ = None;
};

// The ending comes back to the main thread without a watcher: an ending asked for meanwhile
// removes the mark (through GLFW's connection) and ends the process.
void giveBackEndRequestsWithoutWatcher(Display* display, Window host, Atom property) {
    if (veltarion::platform::posix::giveBackEndRequests()) {
        removeMarkAndEnd(display, host, property);
    }
}

void watchHost(const std::string& displayName, Window host, Window child, int endRequests) {
    Display* display = XOpenDisplay(displayName.c_str());
    if (display != nullptr) {
        HostWatcher(display, host, child, endRequests).run();
    } else if (veltarion::platform::posix::giveBackEndRequests()) {
        veltarion::platform::posix::endProcessNow();  // no connection to remove the mark with
    }
}

void (*gBeforeWatchHook)() = nullptr;

// The window an InputOnly host cannot hold; asking X would only give an error.
bool canHoldOurWindow(const XWindowAttributes& host) {
    return host.c_class == InputOutput;
}

// GLFW keeps hints between calls and offers no way to read them back; these three are set
// for the embedded window only and put back to the library's defaults afterwards.
GLFWwindow* createHiddenUndecoratedWindow(int width, int height, GLFWwindow* share) {
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    glfwWindowHint(GLFW_DECORATED, GLFW_FALSE);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_FALSE);
    GLFWwindow* window = glfwCreateWindow(width, height, "Veltarion", nullptr, share);
    glfwWindowHint(GLFW_VISIBLE, GLFW_TRUE);
    glfwWindowHint(GLFW_DECORATED, GLFW_TRUE);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
    return window;
}

}  // namespace

GLFWwindow* glfwAttachX11Window(unsigned long hostWindow, GLFWwindow* share) {
    Display* display = glfwGetX11Display();  // reports GLFW_NOT_INITIALIZED itself
    if (display == nullptr || hostWindow == 0) {
        return nullptr;
    }
    veltarion::platform::x11::keepXErrorsNonFatal();

    XWindowAttributes host{};
    if (XGetWindowAttributes(display, hostWindow, &host) == 0 || !canHoldOurWindow(host)) {
        return nullptr;
    }
    GLFWwindow* window = createHiddenUndecoratedWindow(host.width, host.height, share);
    if (window == nullptr) {
        return nullptr;
    }

    const Window child = glfwGetX11Window(window);
    const Atom property = XInternAtom(display, AttachPropertyName, False);
    XReparentWindow(display, child, hostWindow, 0, 0);
    XMapWindow(display, child);
    // From before the mark is set until the watcher has it, an ending signal waits for the
    // watcher instead of ending the process with the mark left behind.
    const int endRequests = veltarion::platform::posix::takeEndRequests();
    // Format-32 property data is handed to Xlib as an array of long.
    const long propertyValue = static_cast<long>(child);
    XChangeProperty(display, hostWindow, property, XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&propertyValue), 1);
    XSync(display, False);
    if (gBeforeWatchHook != nullptr) {
        gBeforeWatchHook();
    }

    // The host may have vanished between the size query and the reparenting.
    if (!isChildOf(display, child, hostWindow)) {
        XDeleteProperty(display, hostWindow, property);
        giveBackEndRequestsWithoutWatcher(display, hostWindow, property);
        glfwDestroyWindow(window);
        return nullptr;
    }
    // The map is made before the exit handler is registered, so it outlives the handler.
    attachedHosts()[window] = hostWindow;
    gDisplayName = DisplayString(display);
    static const bool removesAtExit = std::atexit(removeMarksAtExit) == 0;
    (void)removesAtExit;
    try {
        std::thread(watchHost, gDisplayName, hostWindow, child, endRequests).detach();
    } catch (const std::system_error&) {
        // No thread to spare: the window keeps the size the host had when attached, and an
        // ending signal from now on ends the process without removing the host's mark.
        giveBackEndRequestsWithoutWatcher(display, hostWindow, property);
    }
    return window;
}

void glfwSetBeforeHostWatchHook(void (*hook)()) {
    gBeforeWatchHook = hook;
}

void glfwDetachX11Window(GLFWwindow* window) {
    if (window == nullptr) {
        return;
    }
    Display* display = glfwGetX11Display();
    const auto attached = attachedHosts().find(window);
    if (display != nullptr && attached != attachedHosts().end()) {
        veltarion::platform::x11::keepXErrorsNonFatal();
        XDeleteProperty(display, attached->second, XInternAtom(display, AttachPropertyName, False));
        XSync(display, False);
    }
    if (attached != attachedHosts().end()) {
        attachedHosts().erase(attached);
    }
    glfwDestroyWindow(window);
}
