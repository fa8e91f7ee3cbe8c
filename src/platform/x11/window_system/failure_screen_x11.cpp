// What a launch that cannot draw the flight shows on X11: plain Xlib windows, which need no
// OpenGL (and no GLFW, which may be what failed). Black windows over the monitors at full
// screen; one line in a child of the host's window in a preview or a daemon's window.
#include <GLFW/glfw3.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/glfw_errors_silenced.h"
#include "platform/platform_detail.h"

namespace veltarion::platform::detail {
namespace {

// The flight's window title: daemons, window managers and tests find the screensaver by it.
constexpr const char* BlackScreenTitle = "Veltarion";
// How often a host's window is looked at besides its events.
constexpr int HostCheckMilliseconds = 100;

struct Area {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The monitors as GLFW knows them; none when GLFW itself did not start.
std::vector<Area> glfwMonitorAreas() {
    // Asking an uninitialised GLFW is an error of its own that nobody needs to read.
    const GlfwErrorsSilenced silenced;
    std::vector<Area> areas;
    int count = 0;
    GLFWmonitor** monitors = glfwGetMonitors(&count);
    for (int i = 0; monitors != nullptr && i < count; ++i) {
        const GLFWvidmode* mode = glfwGetVideoMode(monitors[i]);
        if (mode == nullptr || mode->width <= 0 || mode->height <= 0) continue;
        Area area{0, 0, mode->width, mode->height};
        glfwGetMonitorPos(monitors[i], &area.x, &area.y);
        areas.push_back(area);
    }
    return areas;
}

// Waits for the next event, or `milliseconds` at most; false on a timeout.
bool nextEvent(Display* display, XEvent& event, int milliseconds) {
    if (XPending(display) == 0) {
        pollfd connection{ConnectionNumber(display), POLLIN, 0};
        if (::poll(&connection, 1, milliseconds) <= 0) return false;
        if (XPending(display) == 0) return false;
    }
    XNextEvent(display, &event);
    return true;
}

// A pointer that shows nothing: no pointer over a screensaver.
Cursor invisibleCursor(Display* display, Window window) {
    const char empty[1] = {0};
    const Pixmap bitmap = XCreateBitmapFromData(display, window, empty, 1, 1);
    XColor black{};
    const Cursor cursor = XCreatePixmapCursor(display, bitmap, bitmap, &black, &black, 0, 0);
    XFreePixmap(display, bitmap);
    return cursor;
}

void setTitle(Display* display, Window window) {
    XStoreName(display, window, BlackScreenTitle);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False), utf8, 8,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(BlackScreenTitle),
                    static_cast<int>(std::strlen(BlackScreenTitle)));
}

// Ends like the flight: a key or a button, pressed or released; wheel turns (buttons 4 to 7
// in X11) are no buttons there either. A close request ends it too.
bool endsTheBlackScreen(const XEvent& event, Atom deleteWindow) {
    switch (event.type) {
        case KeyPress:
        case KeyRelease:
            return true;
        case ButtonPress:
        case ButtonRelease:
            return event.xbutton.button < Button4 || event.xbutton.button > 7;
        case ClientMessage:
            return static_cast<Atom>(event.xclient.data.l[0]) == deleteWindow;
        default:
            return false;
    }
}

void coverMonitorsInBlack(Display* display, std::vector<Area> areas) {
    const int screen = DefaultScreen(display);
    const Window root = RootWindow(display, screen);
    if (areas.empty()) {
        areas.push_back({0, 0, DisplayWidth(display, screen), DisplayHeight(display, screen)});
    }
    Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    XSetWindowAttributes attributes{};
    attributes.background_pixel = BlackPixel(display, screen);
    // Placed where asked and above everything, as a screensaver's window is.
    attributes.override_redirect = True;
    attributes.event_mask =
        KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask | StructureNotifyMask;
    std::vector<Window> windows;
    for (const Area& area : areas) {
        const Window window = XCreateWindow(
            display, root, area.x, area.y, static_cast<unsigned>(area.width),
            static_cast<unsigned>(area.height), 0, CopyFromParent, InputOutput, CopyFromParent,
            CWBackPixel | CWOverrideRedirect | CWEventMask, &attributes);
        setTitle(display, window);
        XSetWMProtocols(display, window, &deleteWindow, 1);
        const Cursor cursor = invisibleCursor(display, window);
        XDefineCursor(display, window, cursor);
        XFreeCursor(display, cursor);
        XMapRaised(display, window);
        windows.push_back(window);
    }
    XEvent event{};
    bool focused = false;
    for (;;) {
        XNextEvent(display, &event);
        if (event.type == MapNotify && event.xmap.window == windows.front() && !focused) {
            // Keys reach a window that has the focus (or, with none given, the pointer).
            XSetInputFocus(display, windows.front(), RevertToParent, CurrentTime);
            focused = true;
        }
        if (endsTheBlackScreen(event, deleteWindow)) break;
    }
    for (const Window window : windows) XDestroyWindow(display, window);
    XSync(display, False);
}

std::optional<XWindowAttributes> attributesOf(Display* display, Window window) {
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, window, &attributes) == 0) return std::nullopt;
    return attributes;
}

void drawLine(Display* display, Window window, GC context, XFontStruct* font,
              const std::string& line) {
    const std::optional<XWindowAttributes> attributes = attributesOf(display, window);
    if (!attributes) return;
    XClearWindow(display, window);
    const int length = static_cast<int>(line.size());
    int x = 4;
    int y = attributes->height / 2;
    if (font != nullptr) {
        x = (attributes->width - XTextWidth(font, line.c_str(), length)) / 2;
        y = (attributes->height + font->ascent - font->descent) / 2;
    }
    XDrawString(display, window, context, x < 0 ? 0 : x, y, line.c_str(), length);
    XFlush(display);
}

// The line in a black child of the host's window, following its size, until the host's
// window is gone (or the process is ended by a signal, as a daemon ends its hacks).
void showLineInHost(Display* display, Window host, const std::string& line) {
    const std::optional<XWindowAttributes> hostAttributes = attributesOf(display, host);
    // Nothing can be drawn into an InputOnly window.
    if (!hostAttributes || hostAttributes->c_class == InputOnly) return;
    const int screen = DefaultScreen(display);
    const Window notice =
        XCreateSimpleWindow(display, host, 0, 0, static_cast<unsigned>(hostAttributes->width),
                            static_cast<unsigned>(hostAttributes->height), 0,
                            BlackPixel(display, screen), BlackPixel(display, screen));
    // Refused (the host went meanwhile): the error was dropped, and nothing may wait for a
    // window that is not there.
    if (!attributesOf(display, notice)) return;
    XSelectInput(display, notice, ExposureMask | StructureNotifyMask);
    XSelectInput(display, host, StructureNotifyMask);
    XFontStruct* font = XLoadQueryFont(display, "fixed");
    XGCValues values{};
    values.foreground = WhitePixel(display, screen);
    unsigned long valueMask = GCForeground;
    if (font != nullptr) {
        values.font = font->fid;
        valueMask |= GCFont;
    }
    GC context = XCreateGC(display, notice, valueMask, &values);
    XMapWindow(display, notice);
    XFlush(display);

    XEvent event{};
    for (;;) {
        if (!nextEvent(display, event, HostCheckMilliseconds)) {
            if (!attributesOf(display, host)) break;
            continue;
        }
        if (event.type == DestroyNotify) break;  // the host's or, with it, ours
        if (event.type == Expose && event.xexpose.count == 0) {
            drawLine(display, notice, context, font, line);
        }
        if (event.type == ConfigureNotify && event.xconfigure.window == host) {
            XResizeWindow(display, notice, static_cast<unsigned>(event.xconfigure.width),
                          static_cast<unsigned>(event.xconfigure.height));
        }
    }
    XFreeGC(display, context);
    if (font != nullptr) XFreeFont(display, font);
    XDestroyWindow(display, notice);  // an error when it went with the host: dropped
    XSync(display, False);
}

}  // namespace

void systemFailureScreen(const FailureScreen& screen) {
    const std::vector<Area> monitors =
        screen.surface == FailureSurface::EveryMonitor ? glfwMonitorAreas() : std::vector<Area>{};
    // The flight's windows go first, with the mark they left on a host's window.
    glfwTerminate();
    if (screen.surface == FailureSurface::Nothing) return;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return;  // no X server: standard error has said why
    if (screen.surface == FailureSurface::EveryMonitor) {
        coverMonitorsInBlack(display, monitors);
    } else {
        showLineInHost(display, static_cast<Window>(screen.hostWindow), screen.line);
    }
    XCloseDisplay(display);
}

}  // namespace veltarion::platform::detail
