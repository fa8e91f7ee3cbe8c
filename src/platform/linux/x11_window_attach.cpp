#include "platform/linux/glfw_attach_x11.h"

#include <map>
#include <string>
#include <system_error>
#include <thread>

#include <GLFW/glfw3.h>
#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3native.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include "platform/linux/x11_errors.h"

namespace {

constexpr char AttachPropertyName[] = "GLFW";

// Hosts of the windows attached so far, so that detaching can clear the property.
std::map<GLFWwindow*, Window>& attachedHosts() {
    static std::map<GLFWwindow*, Window> hosts;
    return hosts;
}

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

// X11 does not resize a child with its parent. A small thread with its own connection
// watches the host and resizes our window to match; GLFW then sees the ConfigureNotify of
// its own window and calls the size callback as usual. The thread ends when either
// window is destroyed.
void followHostSize(const std::string& displayName, Window host, Window child) {
    Display* display = XOpenDisplay(displayName.c_str());
    if (display == nullptr) {
        return;
    }
    XSelectInput(display, host, StructureNotifyMask);
    XSelectInput(display, child, StructureNotifyMask);
    // Either window may have gone, or the host changed size, before the selection took
    // effect; from here on every change arrives as an event.
    XWindowAttributes hostAttributes{};
    XWindowAttributes childAttributes{};
    bool watching = XGetWindowAttributes(display, host, &hostAttributes) != 0 &&
                    XGetWindowAttributes(display, child, &childAttributes) != 0;
    if (watching) {
        XResizeWindow(display, child, static_cast<unsigned int>(hostAttributes.width),
                      static_cast<unsigned int>(hostAttributes.height));
        XFlush(display);
    }
    while (watching) {
        XEvent event{};
        XNextEvent(display, &event);
        if (event.type == DestroyNotify) {
            watching = false;
        } else if (event.type == ConfigureNotify && event.xconfigure.window == host) {
            XResizeWindow(display, child, static_cast<unsigned int>(event.xconfigure.width),
                          static_cast<unsigned int>(event.xconfigure.height));
            XFlush(display);
        }
    }
    XCloseDisplay(display);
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
    if (XGetWindowAttributes(display, hostWindow, &host) == 0) {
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
    // Format-32 property data is handed to Xlib as an array of long.
    const long propertyValue = static_cast<long>(child);
    XChangeProperty(display, hostWindow, property, XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&propertyValue), 1);
    XSync(display, False);

    // The host may have vanished between the size query and the reparenting.
    if (!isChildOf(display, child, hostWindow)) {
        XDeleteProperty(display, hostWindow, property);
        glfwDestroyWindow(window);
        return nullptr;
    }
    attachedHosts()[window] = hostWindow;
    try {
        std::thread(followHostSize, std::string(DisplayString(display)), hostWindow, child)
            .detach();
    } catch (const std::system_error&) {
        // No thread to spare: the window keeps the size the host had when attached.
    }
    return window;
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
