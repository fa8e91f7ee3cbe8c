// The Win32 platform services against the real system (run under Wine in CI).
#include "platform/platform.h"
#include "platform/win32/host_window_win32.h"
#include "platform/windows_version.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

namespace platform = veltarion::platform;

// Named objects are visible to every process of the Wine prefix: each name carries our
// process id so parallel runs and earlier tests cannot interfere.
std::string uniqueName(const char* purpose) {
    // Tests in one process share the process id, so the purpose is what keeps their names apart;
    // give each marker a different one.
    return std::string("VeltarionTest_") + purpose + "_" + std::to_string(GetCurrentProcessId());
}

// Widens char by char without decoding, which is right only for ASCII text such as the names built
// above.
std::wstring wide(const std::string& text) {
    return std::wstring(text.begin(), text.end());
}

TEST(InstanceMarker, FirstAcquireWinsAndEveryLaterOneIsRefused) {
    const std::string name = uniqueName("twice");
    EXPECT_TRUE(platform::acquireInstanceMarker(name.c_str()));
    EXPECT_FALSE(platform::acquireInstanceMarker(name.c_str()));
    // The third call shows that a refusal does not give up the marker the first call took.
    EXPECT_FALSE(platform::acquireInstanceMarker(name.c_str()));
}

TEST(InstanceMarker, IsANamedEventThatStaysAliveUnderExactlyThatName) {
    const std::string name = uniqueName("visible");
    ASSERT_TRUE(platform::acquireInstanceMarker(name.c_str()));
    // Opening succeeds only if an object of this name exists and is an event, so it proves both at
    // once. SYNCHRONIZE is the right that the wait below needs.
    const HANDLE opened = OpenEventW(SYNCHRONIZE, FALSE, wide(name).c_str());
    ASSERT_NE(opened, nullptr) << "no event named " << name;
    // Never signalled: only its existence matters.
    EXPECT_EQ(WaitForSingleObject(opened, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    CloseHandle(opened);
}

TEST(InstanceMarker, AnEventMadeByAnotherHolderRefusesUs) {
    const std::string name = uniqueName("foreign");
    // The handle stays open until after the check, because a named event disappears when its last
    // handle is closed.
    const HANDLE foreign = CreateEventW(nullptr, TRUE, FALSE, wide(name).c_str());
    ASSERT_NE(foreign, nullptr);
    EXPECT_FALSE(platform::acquireInstanceMarker(name.c_str()));
    CloseHandle(foreign);
}

TEST(InstanceMarker, DifferentNamesDoNotBlockEachOther) {
    EXPECT_TRUE(platform::acquireInstanceMarker(uniqueName("first").c_str()));
    EXPECT_TRUE(platform::acquireInstanceMarker(uniqueName("second").c_str()));
}

// A host that ends one preview and starts the next at once: the ended one lets go first.
TEST(InstanceMarker, ReleasedMarkerIsGoneAndCanBeTakenAgain) {
    const std::string name = uniqueName("released");
    ASSERT_TRUE(platform::acquireInstanceMarker(name.c_str()));
    ASSERT_FALSE(platform::acquireInstanceMarker(name.c_str()));

    platform::releaseInstanceMarkers();

    EXPECT_EQ(OpenEventW(SYNCHRONIZE, FALSE, wide(name).c_str()), nullptr)
        << "the event must be gone with the last handle";
    EXPECT_TRUE(platform::acquireInstanceMarker(name.c_str()));
    EXPECT_FALSE(platform::acquireInstanceMarker(name.c_str())) << "held again";
    platform::releaseInstanceMarkers();
}

TEST(InstanceMarker, AFailedCreationCountsAsFirst) {
    // A mutex holding the name makes CreateEventW fail (wrong object type), which must not
    // keep the screensaver from running.
    const std::string name = uniqueName("taken_by_mutex");
    // Events and mutexes share one namespace, so the name is taken although no event has it. The
    // result true therefore means that the program may run, not that a marker was made.
    const HANDLE mutex = CreateMutexW(nullptr, FALSE, wide(name).c_str());
    ASSERT_NE(mutex, nullptr);
    EXPECT_TRUE(platform::acquireInstanceMarker(name.c_str()));
    CloseHandle(mutex);
}

TEST(SystemVersion, AgreesWithTheVersionTheSystemReports) {
    OSVERSIONINFOA info{};
    // GetVersionExA fails unless the structure's size is filled in beforehand.
    info.dwOSVersionInfoSize = sizeof info;
    ASSERT_TRUE(GetVersionExA(&info));
    // Major and minor are packed into one decimal number: 6.1 gives 61 and 10.0 gives 100.
    EXPECT_EQ(platform::systemVersion(),
              static_cast<int>(info.dwMajorVersion * 10 + info.dwMinorVersion));
}

struct HandleCase {
    platform::HostWindowHandle number;
    std::intptr_t handle;
};

// A 64-bit process widens the 32-bit number by sign extension; a 32-bit one keeps its bits.
TEST(HostWindowNumber, BecomesTheHandleBySignExtension) {
    const HandleCase cases[] = {
        {0x00000000u, 0},          {0x00010010u, 0x00010010},
        {0x7FFFFFFFu, 0x7FFFFFFF}, {0x80000000u, std::intptr_t{INT32_MIN}},
        {0xFFFFFFFEu, -2},
    };
    for (const HandleCase& c : cases) {
        EXPECT_EQ(reinterpret_cast<std::intptr_t>(platform::win32::hostWindowFromNumber(c.number)),
                  c.handle)
            << std::hex << c.number;
    }
}

// A top-level window whose client area has the given size, destroyed with the fixture.
class HostWindow : public testing::Test {
  protected:
    // AdjustWindowRect grows the rectangle outwards from the client area, so with a frame left and
    // top turn negative and the outer size has to be taken as a difference. Call this once per
    // test, since the fixture remembers a single window.
    HWND create(DWORD style, int clientWidth, int clientHeight) {
        RECT outer{0, 0, clientWidth, clientHeight};
        AdjustWindowRect(&outer, style, FALSE);
        window_ = CreateWindowExA(0, "STATIC", "Veltarion unit test host", style, 0, 0,
                                  outer.right - outer.left, outer.bottom - outer.top, nullptr,
                                  nullptr, GetModuleHandleA(nullptr), nullptr);
        return window_;
    }
    // Keeps the low 32 bits, which are the significant ones of a window handle even in a 64-bit
    // process. Without a window the result is 0.
    platform::HostWindowHandle handle() const {
        return static_cast<platform::HostWindowHandle>(reinterpret_cast<std::uintptr_t>(window_));
    }
    // Forgetting the window keeps TearDown from destroying it a second time. It also makes
    // handle() return 0, so a test that needs the stale number must take it first.
    void destroy() {
        DestroyWindow(window_);
        window_ = nullptr;
    }
    void TearDown() override {
        if (window_ != nullptr) DestroyWindow(window_);
    }

  private:
    HWND window_ = nullptr;
};

struct ClientSizeCase {
    const char* kind;
    DWORD style;
    int width;
    int height;
};

class HostWindowClientSize : public HostWindow,
                             public testing::WithParamInterface<ClientSizeCase> {};

TEST_P(HostWindowClientSize, IsTheClientAreaWithoutTheFrame) {
    const ClientSizeCase& c = GetParam();
    ASSERT_NE(create(c.style, c.width, c.height), nullptr) << c.kind;
    const auto size = platform::hostWindowClientSize(handle());
    // Stops the test here if there is no size, because the lines below dereference the optional.
    ASSERT_TRUE(size.has_value()) << c.kind;
    EXPECT_EQ(size->first, c.width) << c.kind;
    EXPECT_EQ(size->second, c.height) << c.kind;
}

// The framed case is the telling one: its outer size exceeds 320 by 200, so returning the whole
// window's size would fail. A bare popup has no frame to tell the two apart.
INSTANTIATE_TEST_SUITE_P(
    Styles, HostWindowClientSize,
    testing::Values(ClientSizeCase{"borderless preview area", WS_POPUP, 152, 112},
                    ClientSizeCase{"framed window", WS_OVERLAPPEDWINDOW, 320, 200}));

TEST_F(HostWindow, ClientSizeOfAWindowThatIsGoneIsUnknown) {
    ASSERT_NE(create(WS_POPUP, 152, 112), nullptr);
    const platform::HostWindowHandle gone = handle();
    destroy();
    EXPECT_FALSE(platform::hostWindowClientSize(gone).has_value());
    // Zero is a separate case from the stale number above: no window was ever behind it.
    EXPECT_FALSE(platform::hostWindowClientSize(0).has_value());
}

// The window is created without WS_VISIBLE and never shown, so being hidden does not make it
// unusable; only the enabled state changes between the checks.
TEST_F(HostWindow, IsUsableUntilDisabledAndAgainWhenReenabled) {
    const HWND window = create(WS_POPUP, 152, 112);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(platform::hostWindowUsable(handle()));
    EnableWindow(window, FALSE);
    EXPECT_FALSE(platform::hostWindowUsable(handle()));
    EnableWindow(window, TRUE);
    EXPECT_TRUE(platform::hostWindowUsable(handle()));
}

// The preview's own window inside the host's: what hosts close to stop a preview.
TEST_F(HostWindow, PreviewDrawsInAWindowOfItsOwnThatFollowsTheHostAndEndsWithIt) {
    const HWND host = create(WS_POPUP | WS_VISIBLE, 152, 112);
    ASSERT_NE(host, nullptr);
    // Left initialised: GLFW's joystick thread under Wine does not take a terminate well.
    ASSERT_EQ(glfwInit(), GLFW_TRUE);
    GLFWwindow* window = platform::attachToHostWindow(handle());
    ASSERT_NE(window, nullptr);

    const HWND preview = FindWindowExW(host, nullptr, L"Veltarion Preview", nullptr);
    ASSERT_NE(preview, nullptr) << "no window of the preview inside the host's";
    EXPECT_EQ(GetPropW(preview, L"GLFW"), static_cast<HANDLE>(window));
    EXPECT_EQ(GetPropW(host, L"GLFW"), nullptr);
    int width = 0, height = 0;
    glfwGetFramebufferSize(window, &width, &height);
    EXPECT_EQ(width, 152);
    EXPECT_EQ(height, 112);
    EXPECT_TRUE(platform::hostWindowUsable(handle()));

    SetWindowPos(host, nullptr, 0, 0, 200, 150, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_TRUE(platform::hostWindowUsable(handle()));
    glfwGetFramebufferSize(window, &width, &height);
    EXPECT_EQ(width, 200);
    EXPECT_EQ(height, 150);

    glfwDestroyWindow(window);
    DestroyWindow(preview);
    EXPECT_FALSE(platform::hostWindowUsable(handle())) << "the preview's window is gone";
    EXPECT_TRUE(IsWindowEnabled(host));
}

TEST_F(HostWindow, IsNotUsableOnceDestroyed) {
    ASSERT_NE(create(WS_POPUP, 152, 112), nullptr);
    // Taken before the window goes, so that the first check below uses a number that was once
    // valid rather than 0.
    const platform::HostWindowHandle gone = handle();
    destroy();
    EXPECT_FALSE(platform::hostWindowUsable(gone));
    EXPECT_FALSE(platform::hostWindowUsable(0));
}

}  // namespace
