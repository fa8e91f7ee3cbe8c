// glfwAttachWin32Window under Wine: adopting this process's own windows (where the window
// procedure can be replaced) and a child window of another process (where it cannot).
#include "attach_test_support.h"

#include "glfw_attach.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// GLFW's window procedure, exposed to the attach code by the project's patch.
extern "C" LRESULT CALLBACK _glfwWindowProcWin32(HWND, UINT, WPARAM, LPARAM);

namespace veltarion::attach_test {
namespace {

// No border, caption or sizing frame, so the client area fills the whole window and GLFW is
// expected to report it as neither resizable nor decorated. WS_VISIBLE shows the child only while
// its parent is visible too, which holds for parent_.
constexpr DWORD PlainChild = WS_CHILD | WS_VISIBLE;

// Names parameterised cases after their table entry.
template <typename Case>
std::string caseName(const ::testing::TestParamInfo<Case>& testCase) {
    // Googletest accepts only letters, digits and underscores in such a name and wants each one
    // unique within its suite, so a table entry's name must be written like "PlainChild", with no
    // space or hyphen.
    return testCase.param.name;
}

// RECT has no comparison of its own. With all four edges compared, a move that keeps the size is
// noticed as well as a resize.
bool sameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Gives each test a freshly initialised GLFW and native windows that outlast it. The parent must
// also outlast its children: Windows destroys child windows along with their parent, so the other
// order would leave NativeWindow objects with handles that are already dead.
class AttachTest : public ::testing::Test {
  protected:
    // Errors from starting up are cleared at the end, so that a test expecting code 0, or one
    // particular code, sees only what its own calls caused. If the assertion fails, googletest
    // skips the test body but still runs TearDown, which is harmless because glfwTerminate does
    // nothing when GLFW is not initialised.
    void SetUp() override {
        installErrorRecorder();
        ASSERT_EQ(initGlfwKeepingXInputLoaded(), GLFW_TRUE);
        clearRecordedError();
    }
    // Ends as a program does: GLFW detaches every window it still holds, and only then do
    // the native windows go (members are destroyed after this).
    void TearDown() override { glfwTerminate(); }

    // A native window that lives until GLFW has been terminated.
    NativeWindow& nativeWindow(DWORD style, DWORD exStyle, HWND parent = nullptr) {
        // Each window has its own heap allocation, so a reference returned earlier stays valid
        // when a later call makes the vector grow. Tests with two windows depend on this.
        windows_.push_back(std::make_unique<NativeWindow>(style, exStyle, parent));
        return *windows_.back();
    }

    // A visible top-level window that other windows of a test can be children of.
    NativeWindow parent_{WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0};

  private:
    // Declared after parent_, so destroyed before it.
    std::vector<std::unique_ptr<NativeWindow>> windows_;
};

// Stands outside the fixture because SetUp would initialise GLFW. It also relies on every test
// that initialises GLFW terminating it again, since they can share one process.
TEST(AttachWithoutInit, ReportsNotInitialized) {
    installErrorRecorder();
    clearRecordedError();
    NativeWindow window(WS_OVERLAPPEDWINDOW, 0);

    // Besides the null result and the error code, the refusal must come before anything is
    // changed: no property set and the window procedure still the test's own.
    EXPECT_EQ(glfwAttachWin32Window(window.handle(), nullptr), nullptr);
    EXPECT_EQ(recordedError().code, GLFW_NOT_INITIALIZED);
    EXPECT_FALSE(window.hasGlfwProperty());
    EXPECT_EQ(window.procedure(), ownWindowProc);
}

// Without the pin, a terminate races Wine's XInput thread only now and then (more often on
// a loaded machine); whether the library stays mapped shows it every time.
TEST(GlfwTerminate, LeavesTheXInputLibraryMapped) {
    ASSERT_EQ(initGlfwKeepingXInputLoaded(), GLFW_TRUE);
    // Looked up while GLFW is running, so that the check after glfwTerminate asks for the very
    // library that was loaded here.
    const wchar_t* xinput = loadedXInputLibrary();
    ASSERT_NE(xinput, nullptr) << "glfwInit loads an XInput library for its joysticks";

    glfwTerminate();

    // GetModuleHandleW takes no reference to the library, so the check itself cannot be what keeps
    // it mapped.
    EXPECT_NE(GetModuleHandleW(xinput), nullptr);
}

TEST_F(AttachTest, AdoptsTheWindowWithAContextThatDraws) {
    NativeWindow& native = nativeWindow(PlainChild, 0, parent_.handle());

    GLFWwindow* window = glfwAttachWin32Window(native.handle(), nullptr);
    ASSERT_NE(window, nullptr) << recordedError().description;

    // GLFW's window procedure finds its GLFWwindow through this property, so it must hold the
    // exact pointer that the attach call returned.
    EXPECT_EQ(GetPropW(native.handle(), L"GLFW"), static_cast<HANDLE>(window));
    EXPECT_EQ(native.procedure(), _glfwWindowProcWin32);
    EXPECT_EQ(glfwGetWindowAttrib(window, GLFW_CLIENT_API), GLFW_OPENGL_API);
    int width = 0, height = 0;
    glfwGetWindowSize(window, &width, &height);
    // glfwGetWindowSize reports the client area, which for a frameless child is the whole 152 by
    // 112 window.
    EXPECT_EQ(width, 152);
    EXPECT_EQ(height, 112);

    glfwMakeContextCurrent(window);
    // Fatal on failure, because the OpenGL calls below need a current context.
    ASSERT_EQ(glfwGetCurrentContext(), window);
    EXPECT_NE(glGetString(GL_VERSION), nullptr);
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glfwSwapBuffers(window);
    glFinish();
    // Making a context current and swapping return nothing, so a failure in either shows only
    // through the error callback.
    EXPECT_EQ(recordedError().code, 0) << recordedError().description;
}

// One native window and the attributes GLFW must report for it, as the 0 or 1 that
// glfwGetWindowAttrib returns.
struct StyleCase {
    const char* name;
    DWORD style;
    DWORD exStyle;
    // Must agree with WS_CHILD in the style: Windows refuses to create a child window without a
    // parent.
    bool child;
    int resizable;
    int decorated;
    int floating;
};

// AttachTest already derives from ::testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base and make its members ambiguous.
class AttachStyleTest : public AttachTest, public ::testing::WithParamInterface<StyleCase> {};

// The two thick-frame cases expect 1, 1, 0, the same as the default hints, so they would pass even
// if the hints decided. PlainChild (0, 0, 0), BorderedChild (0, 1, 0) and TopmostPopup (0, 0, 1)
// are the ones that tell the difference.
TEST_P(AttachStyleTest, TakesAttributesFromTheNativeWindow) {
    const StyleCase& c = GetParam();
    NativeWindow& native = nativeWindow(c.style, c.exStyle, c.child ? parent_.handle() : nullptr);

    GLFWwindow* window = glfwAttachWin32Window(native.handle(), nullptr);
    ASSERT_NE(window, nullptr) << recordedError().description;
    EXPECT_EQ(glfwGetWindowAttrib(window, GLFW_RESIZABLE), c.resizable);
    EXPECT_EQ(glfwGetWindowAttrib(window, GLFW_DECORATED), c.decorated);
    EXPECT_EQ(glfwGetWindowAttrib(window, GLFW_FLOATING), c.floating);
}

// The default hints ask for a resizable, decorated, non-floating window: the cases where
// the native window differs from them show that its style, not the hints, decides.
INSTANTIATE_TEST_SUITE_P(
    Styles, AttachStyleTest,
    ::testing::Values(StyleCase{"ThickFrame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, false, 1, 1, 0},
                      StyleCase{"PlainChild", PlainChild, 0, true, 0, 0, 0},
                      StyleCase{"BorderedChild", PlainChild | WS_BORDER, 0, true, 0, 1, 0},
                      StyleCase{"ThickFrameChild", PlainChild | WS_THICKFRAME, 0, true, 1, 1, 0},
                      StyleCase{"TopmostPopup", WS_POPUP | WS_VISIBLE, WS_EX_TOPMOST, false, 0, 0,
                                1}),
    caseName<StyleCase>);

struct ShowCase {
    const char* name;
    int showCommand;
    int maximized;
    int iconified;
};

class AttachShowStateTest : public AttachTest, public ::testing::WithParamInterface<ShowCase> {};

TEST_P(AttachShowStateTest, TakesMaximizedAndIconifiedFromTheNativeWindow) {
    const ShowCase& c = GetParam();
    NativeWindow& native = nativeWindow(WS_OVERLAPPEDWINDOW, 0);
    // The state is set before attaching, so GLFW sees no message about the change and has to read
    // the state from the window itself.
    ShowWindow(native.handle(), c.showCommand);
    // Taken after ShowWindow, because maximizing or minimizing moves the window. The comparison
    // below is about what attaching does and nothing else.
    const RECT before = native.windowRect();

    GLFWwindow* window = glfwAttachWin32Window(native.handle(), nullptr);
    ASSERT_NE(window, nullptr) << recordedError().description;
    EXPECT_EQ(glfwGetWindowAttrib(window, GLFW_MAXIMIZED), c.maximized);
    EXPECT_EQ(glfwGetWindowAttrib(window, GLFW_ICONIFIED), c.iconified);
    EXPECT_TRUE(sameRect(native.windowRect(), before));
}

INSTANTIATE_TEST_SUITE_P(ShowStates, AttachShowStateTest,
                         ::testing::Values(ShowCase{"Normal", SW_SHOWNORMAL, 0, 0},
                                           ShowCase{"Maximized", SW_SHOWMAXIMIZED, 1, 0},
                                           ShowCase{"Minimized", SW_SHOWMINIMIZED, 0, 1}),
                         caseName<ShowCase>);

struct PlacementCase {
    const char* name;
    DWORD style;
    bool child;
};

class AttachPlacementTest : public AttachTest,
                            public ::testing::WithParamInterface<PlacementCase> {};

// Compares against the state before attaching twice: once while attached and once after detaching,
// since either step could move, resize, show or hide the window.
TEST_P(AttachPlacementTest, LeavesSizePositionAndVisibilityAlone) {
    const PlacementCase& c = GetParam();
    NativeWindow& native = nativeWindow(c.style, 0, c.child ? parent_.handle() : nullptr);
    const RECT before = native.windowRect();
    // IsWindowVisible also looks at the parents, so the VisibleChild case counts as visible only
    // because parent_ is.
    const BOOL visible = IsWindowVisible(native.handle());

    GLFWwindow* window = glfwAttachWin32Window(native.handle(), nullptr);
    ASSERT_NE(window, nullptr) << recordedError().description;
    // Handles the messages that attaching may have left in the queue, so that a delayed change
    // would show up in the checks too.
    glfwPollEvents();
    EXPECT_TRUE(sameRect(native.windowRect(), before));
    EXPECT_EQ(IsWindowVisible(native.handle()), visible);

    glfwDestroyWindow(window);
    EXPECT_TRUE(sameRect(native.windowRect(), before));
    EXPECT_EQ(IsWindowVisible(native.handle()), visible);
}

INSTANTIATE_TEST_SUITE_P(
    Placements, AttachPlacementTest,
    ::testing::Values(PlacementCase{"VisibleChild", PlainChild, true},
                      PlacementCase{"HiddenChild", WS_CHILD, true},
                      PlacementCase{"VisibleTopLevel", WS_OVERLAPPEDWINDOW | WS_VISIBLE, false},
                      PlacementCase{"HiddenTopLevel", WS_OVERLAPPEDWINDOW, false}),
    caseName<PlacementCase>);

// Detaching must undo both marks of an attached window, the property and the replaced procedure,
// without destroying a window that GLFW did not create.
TEST_F(AttachTest, DestroyingDetachesAndLeavesTheNativeWindowAlive) {
    NativeWindow& native = nativeWindow(PlainChild, 0, parent_.handle());
    GLFWwindow* window = glfwAttachWin32Window(native.handle(), nullptr);
    ASSERT_NE(window, nullptr) << recordedError().description;

    glfwDestroyWindow(window);

    EXPECT_TRUE(IsWindow(native.handle()));
    EXPECT_FALSE(native.hasGlfwProperty());
    EXPECT_EQ(native.procedure(), ownWindowProc);
    // The procedure has already handled other messages, so the test compares counts. SendMessageW
    // to a window of the same thread calls the procedure directly, so the count has risen by
    // exactly one on return, with no polling.
    const int callsBefore = ownWindowProcCalls();
    SendMessageW(native.handle(), WM_USER, 0, 0);
    EXPECT_EQ(ownWindowProcCalls(), callsBefore + 1);
}

// Two windows show that terminating goes through all that are attached, not just one. TearDown
// terminates a second time, which GLFW allows.
TEST_F(AttachTest, TerminateDetachesEveryAttachedWindow) {
    NativeWindow& first = nativeWindow(PlainChild, 0, parent_.handle());
    NativeWindow& second = nativeWindow(PlainChild, 0, parent_.handle());
    ASSERT_NE(glfwAttachWin32Window(first.handle(), nullptr), nullptr);
    ASSERT_NE(glfwAttachWin32Window(second.handle(), nullptr), nullptr);

    glfwTerminate();

    for (const NativeWindow* native : {&first, &second}) {
        EXPECT_TRUE(IsWindow(native->handle()));
        EXPECT_FALSE(native->hasGlfwProperty());
        EXPECT_EQ(native->procedure(), ownWindowProc);
    }
}

// GLFW takes plain function pointers as callbacks, so the lambdas below cannot capture anything
// and leave their results in these globals.
int gKeyEvents = 0;
int gLastKey = GLFW_KEY_UNKNOWN;
int gMouseButtonEvents = 0;

TEST_F(AttachTest, DeliversEventsThroughPollEvents) {
    NativeWindow& native = nativeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0);
    GLFWwindow* window = glfwAttachWin32Window(native.handle(), nullptr);
    ASSERT_NE(window, nullptr) << recordedError().description;
    gKeyEvents = 0;
    gMouseButtonEvents = 0;
    glfwSetKeyCallback(window, [](GLFWwindow*, int key, int, int, int) {
        ++gKeyEvents;
        gLastKey = key;
    });
    glfwSetMouseButtonCallback(window, [](GLFWwindow*, int, int, int) { ++gMouseButtonEvents; });
    // Empties the queue of what creating and showing the window left there, so that the next poll
    // is the one that handles the posted messages.
    glfwPollEvents();

    // GLFW works out the key from the scancode in bits 16 to 23 of the message's LPARAM, not from
    // the virtual key 'A'. With the repeat count 1 in the low bits the value is 0x1E0001, and the
    // clear top bit means a press.
    constexpr LPARAM ScancodeA = 0x1E;
    PostMessageW(native.handle(), WM_KEYDOWN, 'A', 1 | (ScancodeA << 16));
    // Posted messages, unlike sent ones, wait in the queue, so nothing reaches the callbacks until
    // glfwPollEvents fetches them.
    PostMessageW(native.handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    PostMessageW(native.handle(), WM_CLOSE, 0, 0);
    glfwPollEvents();

    EXPECT_EQ(gKeyEvents, 1);
    EXPECT_EQ(gLastKey, GLFW_KEY_A);
    EXPECT_EQ(gMouseButtonEvents, 1);
    EXPECT_TRUE(glfwWindowShouldClose(window));
    // The close request only raised GLFW's flag; the native window is untouched.
    EXPECT_TRUE(IsWindow(native.handle()));
}

TEST_F(AttachTest, NoApiGivesAWindowWithoutContext) {
    NativeWindow& native = nativeWindow(PlainChild, 0, parent_.handle());
    // A hint holds for every later attach until it is changed. glfwInit restores the defaults, so
    // it does not carry over into the next test.
    glfwWindowHint(GLFW_CLIENT_API, GLFW_NO_API);

    GLFWwindow* window = glfwAttachWin32Window(native.handle(), nullptr);
    ASSERT_NE(window, nullptr) << recordedError().description;
    EXPECT_EQ(glfwGetWindowAttrib(window, GLFW_CLIENT_API), GLFW_NO_API);
    EXPECT_TRUE(native.hasGlfwProperty());
    // Events still go through GLFW's procedure: leaving out the context changes nothing about how
    // the window is adopted.
    EXPECT_EQ(native.procedure(), _glfwWindowProcWin32);

    // Expected to fail: the call must record the error and leave no context current.
    glfwMakeContextCurrent(window);
    EXPECT_EQ(recordedError().code, GLFW_NO_WINDOW_CONTEXT);
    EXPECT_EQ(glfwGetCurrentContext(), nullptr);
}

// Shows that attaching accepts another attached window to share with and still gives the new one
// an OpenGL context. No object is passed between the two contexts.
TEST_F(AttachTest, SharesTheContextOfAnotherWindow) {
    NativeWindow& first = nativeWindow(PlainChild, 0, parent_.handle());
    NativeWindow& second = nativeWindow(PlainChild, 0, parent_.handle());
    GLFWwindow* shared = glfwAttachWin32Window(first.handle(), nullptr);
    ASSERT_NE(shared, nullptr) << recordedError().description;

    GLFWwindow* window = glfwAttachWin32Window(second.handle(), shared);
    ASSERT_NE(window, nullptr) << recordedError().description;
    EXPECT_EQ(glfwGetWindowAttrib(window, GLFW_CLIENT_API), GLFW_OPENGL_API);
}

TEST_F(AttachTest, RefusesToShareWithAWindowWithoutContext) {
    NativeWindow& first = nativeWindow(PlainChild, 0, parent_.handle());
    NativeWindow& second = nativeWindow(PlainChild, 0, parent_.handle());
    glfwWindowHint(GLFW_CLIENT_API, GLFW_NO_API);
    GLFWwindow* withoutContext = glfwAttachWin32Window(first.handle(), nullptr);
    ASSERT_NE(withoutContext, nullptr) << recordedError().description;
    // The second window has to ask for a context again. Otherwise there would be nothing to share,
    // and the attach would not exercise the refusal tested here.
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_API);

    EXPECT_EQ(glfwAttachWin32Window(second.handle(), withoutContext), nullptr);
    EXPECT_EQ(recordedError().code, GLFW_NO_WINDOW_CONTEXT);
    // The refused window must be left as it was, although the first one stays attached.
    EXPECT_FALSE(second.hasGlfwProperty());
    EXPECT_EQ(second.procedure(), ownWindowProc);
}

// One hint that differs from the defaults, and the error that attaching with it must record.
struct FailureCase {
    const char* name;
    int hint;
    int value;
    int expectedError;
};

class AttachFailureTest : public AttachTest, public ::testing::WithParamInterface<FailureCase> {};

// Whether the failure comes before anything was attached (an invalid hint) or after (no
// EGL or OSMesa library here, a version the driver lacks), nothing stays attached.
TEST_P(AttachFailureTest, ReturnsNullAndLeavesNothingAttached) {
    const FailureCase& c = GetParam();
    NativeWindow& native = nativeWindow(PlainChild, 0, parent_.handle());
    const RECT before = native.windowRect();
    glfwWindowHint(c.hint, c.value);

    EXPECT_EQ(glfwAttachWin32Window(native.handle(), nullptr), nullptr);
    // The code tells the cases apart: each must fail for its own reason, since a null result alone
    // would also fit an unrelated failure.
    EXPECT_EQ(recordedError().code, c.expectedError) << recordedError().description;
    EXPECT_TRUE(IsWindow(native.handle()));
    EXPECT_TRUE(IsWindowVisible(native.handle()));
    EXPECT_TRUE(sameRect(native.windowRect(), before));
    EXPECT_FALSE(native.hasGlfwProperty());
    EXPECT_EQ(native.procedure(), ownWindowProc);
}

// GLFW's default version is 1.0, so the minor hint 7 asks for 1.7, which GLFW rejects itself
// because OpenGL 1.x ends at 1.5. Major version 99 passes that check and fails only when the
// driver is asked for a context.
INSTANTIATE_TEST_SUITE_P(
    Failures, AttachFailureTest,
    ::testing::Values(FailureCase{"InvalidVersion", GLFW_CONTEXT_VERSION_MINOR, 7,
                                  GLFW_INVALID_VALUE},
                      FailureCase{"EglUnavailable", GLFW_CONTEXT_CREATION_API, GLFW_EGL_CONTEXT_API,
                                  GLFW_API_UNAVAILABLE},
                      FailureCase{"OsMesaUnavailable", GLFW_CONTEXT_CREATION_API,
                                  GLFW_OSMESA_CONTEXT_API, GLFW_API_UNAVAILABLE},
                      FailureCase{"VersionUnavailable", GLFW_CONTEXT_VERSION_MAJOR, 99,
                                  GLFW_VERSION_UNAVAILABLE}),
    caseName<FailureCase>);

TEST_F(AttachTest, RefusesAHandleThatIsNoWindow) {
    NativeWindow& native = nativeWindow(PlainChild, 0, parent_.handle());
    // Copied before the window goes, to have a handle that was once real but no longer names a
    // window, rather than a null one.
    const HWND gone = native.handle();
    DestroyWindow(gone);

    EXPECT_EQ(glfwAttachWin32Window(gone, nullptr), nullptr);
    EXPECT_EQ(recordedError().code, GLFW_PLATFORM_ERROR);
}

struct ForeignCase {
    const char* name;
    int clientApi;
};

// Runs the same steps with and without a context, as the two differ only in the drawing part.
class AttachForeignTest : public AttachTest, public ::testing::WithParamInterface<ForeignCase> {};

// The real preview: the host's window belongs to another process, whose window procedure
// cannot be replaced. Attaching still succeeds (and draws, with a context), and detaching
// touches only what it changed.
TEST_P(AttachForeignTest, AdoptsAWindowOfAnotherProcess) {
    const ForeignCase& c = GetParam();
    TestHostProcess host;
    ASSERT_NE(host.preview(), nullptr) << "veltarion_test_host.exe did not start";
    // Fixes the starting size, so that the same question after drawing shows whether attaching
    // resized the preview.
    ASSERT_EQ(host.command("size"), "size: 152x112");
    glfwWindowHint(GLFW_CLIENT_API, c.clientApi);

    GLFWwindow* window = glfwAttachWin32Window(host.preview(), nullptr);
    // Wine refuses a pixel format on another process's child window when it can use the X
    // server's Composite extension; the test X server must run without it.
    ASSERT_NE(window, nullptr) << recordedError().description;
    EXPECT_EQ(host.command("property"), "property: yes");
    // The opposite of the result for a window of this process: the property is set, yet the
    // procedure stays the host's. Both are asked of the host, which owns the window.
    EXPECT_EQ(host.command("wndproc"), "wndproc: own");
    EXPECT_EQ(glfwGetWindowAttrib(window, GLFW_CLIENT_API), c.clientApi);
    EXPECT_EQ(glfwGetWindowAttrib(window, GLFW_RESIZABLE), GLFW_FALSE);
    EXPECT_EQ(glfwGetWindowAttrib(window, GLFW_DECORATED), GLFW_FALSE);

    // Without a context, making the window current would record GLFW_NO_WINDOW_CONTEXT and fail
    // the error check below.
    if (c.clientApi != GLFW_NO_API) {
        glfwMakeContextCurrent(window);
        ASSERT_EQ(glfwGetCurrentContext(), window);
        glClear(GL_COLOR_BUFFER_BIT);
        glfwSwapBuffers(window);
    }
    glfwPollEvents();
    EXPECT_EQ(recordedError().code, 0) << recordedError().description;
    EXPECT_EQ(host.command("size"), "size: 152x112");

    glfwDestroyWindow(window);
    EXPECT_EQ(host.command("property"), "property: no");
    EXPECT_EQ(host.command("wndproc"), "wndproc: own");
    // Has to come before "quit", because a window does not outlive the process that owns it.
    EXPECT_TRUE(IsWindow(host.preview()));
    EXPECT_EQ(host.command("quit"), "bye");
    EXPECT_EQ(host.waitForExit(), DWORD{0});
}

INSTANTIATE_TEST_SUITE_P(ClientApis, AttachForeignTest,
                         ::testing::Values(ForeignCase{"OpenGL", GLFW_OPENGL_API},
                                           ForeignCase{"NoApi", GLFW_NO_API}),
                         caseName<ForeignCase>);

struct HostStopCase {
    const char* name;
    const char* command;
    const char* answer;
};

class AttachInsideForeignTest : public AttachTest,
                                public ::testing::WithParamInterface<HostStopCase> {};

// The preview as it runs: a window of this process inside the host's window, which the host
// stops by closing it or posting WM_QUIT to it. Both must reach the close flag, and the
// "GLFW" property stays off the host's window.
TEST_P(AttachInsideForeignTest, TheHostsStopRaisesTheCloseFlag) {
    const HostStopCase& c = GetParam();
    TestHostProcess host;
    ASSERT_NE(host.preview(), nullptr) << "veltarion_test_host.exe did not start";
    {
        // Destroyed before the host ends: the host's window would otherwise have to wait
        // for this thread to destroy a child it cannot destroy itself.
        NativeWindow child(PlainChild, 0, host.preview());
        ASSERT_NE(child.handle(), nullptr);
        GLFWwindow* window = glfwAttachWin32Window(child.handle(), nullptr);
        ASSERT_NE(window, nullptr) << recordedError().description;
        EXPECT_EQ(child.procedure(), _glfwWindowProcWin32);
        glfwMakeContextCurrent(window);
        glClear(GL_COLOR_BUFFER_BIT);
        glfwSwapBuffers(window);
        glfwPollEvents();
        EXPECT_FALSE(glfwWindowShouldClose(window));
        EXPECT_EQ(host.command("preview"), "preview: 152x112 property: yes");
        EXPECT_EQ(host.command("property"), "property: no");

        EXPECT_EQ(host.command(c.command), c.answer);
        // Posted before the host answered: the next poll finds it.
        glfwPollEvents();
        EXPECT_TRUE(glfwWindowShouldClose(window));
        EXPECT_TRUE(IsWindow(child.handle())) << "a close request only raises the flag";
        glfwDestroyWindow(window);
    }
    EXPECT_EQ(host.command("children"), "children: 0");
    EXPECT_EQ(host.command("quit"), "bye");
    EXPECT_EQ(host.waitForExit(), DWORD{0});
}

INSTANTIATE_TEST_SUITE_P(HostStops, AttachInsideForeignTest,
                         ::testing::Values(HostStopCase{"Close", "close-preview", "close sent"},
                                           HostStopCase{"Quit", "quit-preview", "quit posted"}),
                         caseName<HostStopCase>);

// The test host's own controls, which the preview end-to-end tests rely on.
TEST(TestHost, DisablesAndDestroysItsPreviewOnCommand) {
    TestHostProcess host;
    ASSERT_NE(host.preview(), nullptr) << "veltarion_test_host.exe did not start";
    EXPECT_TRUE(IsWindowEnabled(host.preview()));
    EXPECT_EQ(host.command("property"), "property: no");

    EXPECT_EQ(host.command("disable"), "disabled");
    EXPECT_FALSE(IsWindowEnabled(host.preview()));
    EXPECT_TRUE(IsWindow(host.preview()));

    EXPECT_EQ(host.command("preview"), "preview: none");
    EXPECT_EQ(host.command("children"), "children: 0");
    EXPECT_EQ(host.command("close-preview"), "no preview");
    EXPECT_EQ(host.command("quit-preview"), "no preview");
    EXPECT_EQ(host.command("resize"), "resized: 200x150");
    EXPECT_EQ(host.command("size"), "size: 200x150");

    EXPECT_EQ(host.command("destroy"), "destroyed");
    EXPECT_FALSE(IsWindow(host.preview()));
    EXPECT_EQ(host.command("size"), "size: none");
    EXPECT_EQ(host.command("quit"), "bye");
    EXPECT_EQ(host.waitForExit(), DWORD{0});
}

}  // namespace
}  // namespace veltarion::attach_test
