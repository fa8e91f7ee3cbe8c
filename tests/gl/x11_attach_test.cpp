// Embedding the screensaver's window in a host window of another X client (Xvfb + Mesa).
// The host windows are made here through a connection of the test's own, as a settings
// dialog would make them.
#include <gtest/gtest.h>

#ifndef GLFW_INCLUDE_NONE
#define GLFW_INCLUDE_NONE
#endif
#include <GLFW/glfw3.h>
#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3native.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include "gl/context_hints.h"
#include "platform/posix/end_signals.h"
#include "platform/x11/window_system/glfw_attach_x11.h"
#include "platform/platform.h"

namespace veltarion {
namespace {

constexpr int PreviewWidth = 152;
constexpr int PreviewHeight = 112;

// Xvfb (as xvfb-run starts it) resets when its last client disconnects, and refuses
// connections while it does. One connection held for the whole run keeps the server up
// between tests that each open and close their own.
class KeepDisplayOpen : public ::testing::Environment {
  public:
    void SetUp() override { display_ = XOpenDisplay(nullptr); }
    void TearDown() override {
        if (display_ != nullptr) {
            XCloseDisplay(display_);
        }
    }

  private:
    Display* display_ = nullptr;
};
[[maybe_unused]] ::testing::Environment* const KeepDisplayOpenRegistration =
    ::testing::AddGlobalTestEnvironment(new KeepDisplayOpen);

// The test's own connection and a top-level window holding a preview-sized child, the host.
class HostWindows {
  public:
    HostWindows() : display_(XOpenDisplay(nullptr)) {
        if (display_ == nullptr) {
            return;
        }
        const int screen = DefaultScreen(display_);
        topLevel_ = XCreateSimpleWindow(display_, RootWindow(display_, screen), 0, 0, 320, 240, 0,
                                        0, WhitePixel(display_, screen));
        host_ = XCreateSimpleWindow(display_, topLevel_, 16, 16, PreviewWidth, PreviewHeight, 0, 0,
                                    BlackPixel(display_, screen));
        XMapWindow(display_, host_);
        XMapWindow(display_, topLevel_);
        XSync(display_, False);
    }
    ~HostWindows() {
        if (display_ != nullptr) {
            XCloseDisplay(display_);  // the server destroys what is left of our windows
        }
    }
    HostWindows(const HostWindows&) = delete;
    HostWindows& operator=(const HostWindows&) = delete;

    Display* display() const { return display_; }
    Window host() const { return host_; }
    platform::HostWindowHandle hostHandle() const {
        return static_cast<platform::HostWindowHandle>(host_);
    }

    std::pair<int, int> sizeOf(Window window) const {
        XWindowAttributes attributes{};
        XGetWindowAttributes(display_, window, &attributes);
        return {attributes.width, attributes.height};
    }
    bool isViewable(Window window) const {
        XWindowAttributes attributes{};
        XGetWindowAttributes(display_, window, &attributes);
        return attributes.map_state == IsViewable;
    }
    // The window's parent and its number of children.
    std::pair<Window, unsigned int> treeOf(Window window) const {
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        XQueryTree(display_, window, &root, &parent, &children, &count);
        if (children != nullptr) {
            XFree(children);
        }
        return {parent, count};
    }
    Window parentOf(Window window) const { return treeOf(window).first; }
    unsigned int childCount(Window window) const { return treeOf(window).second; }
    // The "GLFW" property of the host: its type and first value, or nullopt when absent.
    std::optional<std::pair<Atom, unsigned long>> attachProperty() const {
        const Atom name = XInternAtom(display_, "GLFW", False);
        Atom type = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long remaining = 0;
        unsigned char* data = nullptr;
        const int status = XGetWindowProperty(display_, host_, name, 0, 1, False, AnyPropertyType,
                                              &type, &format, &count, &remaining, &data);
        std::optional<std::pair<Atom, unsigned long>> result;
        if (status == Success && type != None && format == 32 && count == 1) {
            result = std::pair{type, *reinterpret_cast<unsigned long*>(data)};
        }
        if (data != nullptr) {
            XFree(data);
        }
        return result;
    }
    unsigned long pixelAt(Window window, int x, int y) const {
        XImage* image = XGetImage(display_, window, x, y, 1, 1, AllPlanes, ZPixmap);
        if (image == nullptr) {
            return 0;
        }
        const unsigned long pixel = XGetPixel(image, 0, 0);
        XDestroyImage(image);
        return pixel;
    }
    // The pixel's RGB once it is `expected`, or what it still is after five seconds.
    unsigned long waitForPixel(Window window, int x, int y, unsigned long expected) const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        unsigned long rgb = pixelAt(window, x, y) & 0xffffff;
        while (rgb != expected && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            rgb = pixelAt(window, x, y) & 0xffffff;
        }
        return rgb;
    }
    void destroyHost() {
        XDestroyWindow(display_, host_);
        XSync(display_, False);
    }
    // An id that named a window a moment ago and names none now.
    Window deadWindowId() const {
        const Window window = XCreateSimpleWindow(display_, topLevel_, 0, 0, 8, 8, 0, 0, 0);
        XDestroyWindow(display_, window);
        XSync(display_, False);
        return window;
    }
    void resizeHost(int width, int height) {
        XResizeWindow(display_, host_, static_cast<unsigned int>(width),
                      static_cast<unsigned int>(height));
        XSync(display_, False);
    }

  private:
    Display* display_;
    Window topLevel_ = 0;
    Window host_ = 0;
};

// Clears the current context's framebuffer to one colour, through the context's own entry
// points (the tests do not load the program's table).
void clearCurrentContext(float red, float green, float blue) {
    using ClearColor = void (*)(float, float, float, float);
    using Clear = void (*)(unsigned int);
    using Finish = void (*)();
    constexpr unsigned int ColorBufferBit = 0x00004000;
    reinterpret_cast<ClearColor>(glfwGetProcAddress("glClearColor"))(red, green, blue, 1.0f);
    reinterpret_cast<Clear>(glfwGetProcAddress("glClear"))(ColorBufferBit);
    reinterpret_cast<Finish>(glfwGetProcAddress("glFinish"))();
}

class X11Attach : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(hosts.display(), nullptr) << "needs an X display (run under xvfb-run)";
        ASSERT_EQ(glfwInit(), GLFW_TRUE);
        setOpenGLContextHints();
    }
    void TearDown() override { glfwTerminate(); }

    HostWindows hosts;
};

TEST_F(X11Attach, EmbedsAMappedChildOfTheHostsSizeAndMarksTheHost) {
    GLFWwindow* window = glfwAttachX11Window(hosts.host(), nullptr);
    ASSERT_NE(window, nullptr);
    const Window child = glfwGetX11Window(window);

    EXPECT_EQ(hosts.parentOf(child), hosts.host());
    EXPECT_EQ(hosts.sizeOf(child), std::pair(PreviewWidth, PreviewHeight));
    EXPECT_TRUE(hosts.isViewable(child));
    int width = 0;
    int height = 0;
    glfwGetWindowSize(window, &width, &height);
    EXPECT_EQ(std::pair(width, height), std::pair(PreviewWidth, PreviewHeight));
    EXPECT_EQ(hosts.sizeOf(hosts.host()), std::pair(PreviewWidth, PreviewHeight))
        << "the host is never resized";

    const auto property = hosts.attachProperty();
    ASSERT_TRUE(property.has_value()) << "no GLFW property on the host";
    EXPECT_EQ(property->first, XA_WINDOW);
    EXPECT_EQ(property->second, child);
}

TEST_F(X11Attach, DrawingShowsInTheHostWindow) {
    GLFWwindow* window = glfwAttachX11Window(hosts.host(), nullptr);
    ASSERT_NE(window, nullptr);
    glfwMakeContextCurrent(window);

    // Some drivers (zink) present from a thread of their own: the swap has returned before
    // the pixels reach the window, so each check waits for them.
    clearCurrentContext(1.0f, 0.0f, 0.0f);
    glfwSwapBuffers(window);
    XSync(glfwGetX11Display(), False);
    EXPECT_EQ(hosts.waitForPixel(hosts.host(), 76, 56, 0xff0000u), 0xff0000u);

    clearCurrentContext(0.0f, 0.0f, 1.0f);
    glfwSwapBuffers(window);
    XSync(glfwGetX11Display(), False);
    EXPECT_EQ(hosts.waitForPixel(hosts.host(), 150, 110, 0x0000ffu), 0x0000ffu);
}

TEST_F(X11Attach, DetachRemovesThePropertyAndLeavesTheHost) {
    GLFWwindow* window = glfwAttachX11Window(hosts.host(), nullptr);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(hosts.attachProperty().has_value());

    glfwDetachX11Window(window);
    XSync(hosts.display(), False);

    EXPECT_FALSE(hosts.attachProperty().has_value());
    EXPECT_EQ(hosts.childCount(hosts.host()), 0u);
    EXPECT_TRUE(platform::hostWindowUsable(hosts.hostHandle()));
    EXPECT_EQ(platform::hostWindowClientSize(hosts.hostHandle()),
              std::pair(PreviewWidth, PreviewHeight));
}

int gReportedWidth = 0;
int gReportedHeight = 0;
void recordSize(GLFWwindow*, int width, int height) {
    gReportedWidth = width;
    gReportedHeight = height;
}

TEST_F(X11Attach, ChildFollowsTheHostsSize) {
    GLFWwindow* window = glfwAttachX11Window(hosts.host(), nullptr);
    ASSERT_NE(window, nullptr);
    glfwSetWindowSizeCallback(window, recordSize);
    gReportedWidth = 0;
    gReportedHeight = 0;

    hosts.resizeHost(200, 150);
    // The resize arrives asynchronously; wait for it, with a generous bound against a hang.
    for (int round = 0; round < 400 && gReportedWidth != 200; ++round) {
        glfwWaitEventsTimeout(0.05);
    }
    EXPECT_EQ(std::pair(gReportedWidth, gReportedHeight), std::pair(200, 150));
    EXPECT_EQ(hosts.sizeOf(glfwGetX11Window(window)), std::pair(200, 150));
}

TEST_F(X11Attach, ClientSizeAndUsableFollowTheHost) {
    EXPECT_EQ(platform::hostWindowClientSize(hosts.hostHandle()),
              std::pair(PreviewWidth, PreviewHeight));
    EXPECT_TRUE(platform::hostWindowUsable(hosts.hostHandle()));
    hosts.resizeHost(90, 60);
    EXPECT_EQ(platform::hostWindowClientSize(hosts.hostHandle()), std::pair(90, 60));
}

TEST_F(X11Attach, WindowThatDoesNotExistGivesNothingAndNoCrash) {
    for (const Window missing : {hosts.deadWindowId(), Window{0}, Window{0x7ffffff0}}) {
        const auto handle = static_cast<platform::HostWindowHandle>(missing);
        EXPECT_EQ(glfwAttachX11Window(missing, nullptr), nullptr) << missing;
        EXPECT_EQ(platform::hostWindowClientSize(handle), std::nullopt) << missing;
        EXPECT_FALSE(platform::hostWindowUsable(handle)) << missing;
    }
}

TEST(X11AttachWithoutLibrary, FailsWhenGlfwIsNotInitialised) {
    HostWindows hosts;
    ASSERT_NE(hosts.display(), nullptr);
    EXPECT_EQ(glfwAttachX11Window(hosts.host(), nullptr), nullptr);
    EXPECT_FALSE(hosts.attachProperty().has_value());
}

// The host destroys its window while we draw into it. What the main loop does next: draw,
// swap, poll, ask the host; the process must survive all of it and end normally. Run in a
// child process of its own, with nothing set up by the test, so that a fatal X error shows
// as a failed exit status.
void drawIntoAHostThatGoesAway() {
    HostWindows hosts;
    if (hosts.display() == nullptr || glfwInit() != GLFW_TRUE) {
        std::exit(2);
    }
    setOpenGLContextHints();
    GLFWwindow* window = glfwAttachX11Window(hosts.host(), nullptr);
    if (window == nullptr) {
        std::exit(3);
    }
    glfwMakeContextCurrent(window);
    clearCurrentContext(0.0f, 1.0f, 0.0f);
    glfwSwapBuffers(window);
    glfwPollEvents();
    if (!platform::hostWindowUsable(hosts.hostHandle())) {
        std::exit(4);
    }

    hosts.destroyHost();
    for (int frame = 0; frame < 3; ++frame) {
        clearCurrentContext(0.0f, 0.0f, 1.0f);
        glfwSwapBuffers(window);
        glfwPollEvents();
        glfwSetInputMode(window, GLFW_CURSOR, GLFW_CURSOR_HIDDEN);
        XSync(glfwGetX11Display(), False);
    }
    if (platform::hostWindowUsable(hosts.hostHandle()) ||
        platform::hostWindowClientSize(hosts.hostHandle()).has_value()) {
        std::exit(5);
    }
    glfwDetachX11Window(window);
    std::exit(0);
}

TEST(X11AttachHostDestroyed, ProcessSurvivesAndEndsWithZero) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(drawIntoAHostThatGoesAway(), ::testing::ExitedWithCode(0), "");
}

// The host the child process of the test below attaches to: the parent's, whose connection
// outlives the child, named in the environment that the child inherits.
constexpr char SignalledHostVariable[] = "VELTARION_TEST_SIGNALLED_HOST";

// An ending signal right after the host's property is set, before the thread that watches the
// host has started: the process must still remove the property before it ends.
void attachAndEndBeforeTheWatcherRuns() {
    platform::posix::endOnTerminationSignals();
    const char* host = std::getenv(SignalledHostVariable);
    if (host == nullptr || glfwInit() != GLFW_TRUE) {
        std::_Exit(2);
    }
    setOpenGLContextHints();
    glfwSetBeforeHostWatchHook([] { std::raise(SIGTERM); });
    if (glfwAttachX11Window(std::strtoul(host, nullptr, 10), nullptr) == nullptr) {
        std::_Exit(3);
    }
    // The watcher ends the process; it must not go on drawing.
    std::this_thread::sleep_for(std::chrono::seconds(10));
    std::_Exit(4);
}

TEST_F(X11Attach, AnEndingSignalBeforeTheWatcherRunsStillRemovesTheProperty) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Not replaced in the child, which runs this far too with a host of its own.
    ::setenv(SignalledHostVariable, std::to_string(hosts.host()).c_str(), 0);
    EXPECT_EXIT(attachAndEndBeforeTheWatcherRuns(), ::testing::ExitedWithCode(0), "");
    ::unsetenv(SignalledHostVariable);
    EXPECT_FALSE(hosts.attachProperty().has_value())
        << "the process ended with the host's GLFW property left behind";
}

}  // namespace
}  // namespace veltarion
