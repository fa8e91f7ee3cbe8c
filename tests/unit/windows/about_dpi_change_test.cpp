// The About window following a move to a monitor of another scale: WM_DPICHANGED as Windows
// sends it, with its suggested rectangle, to the window procedure itself.
#include <windows.h>

#include <gtest/gtest.h>

#include "about/about_scaling.h"
#include "about/win32/about_relayout.h"
#include "about/win32/about_window_procedure.h"

namespace veltarion::about::win32 {
namespace {

constexpr const char* TestClassName = "VeltarionAboutDpiTest";

HWND createChild(const char* className, const char* text, HWND parent) {
    return CreateWindowExA(0, className, text, WS_CHILD | WS_VISIBLE, 0, 0, 1, 1, parent, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
}

// In the parent's client coordinates.
Place placeOf(HWND child) {
    RECT rect;
    GetWindowRect(child, &rect);
    MapWindowPoints(HWND_DESKTOP, GetParent(child), reinterpret_cast<POINT*>(&rect), 2);
    return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

LOGFONTA fontOf(HWND control) {
    LOGFONTA font{};
    auto handle = reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0));
    if (handle != nullptr) GetObjectA(handle, sizeof font, &font);
    return font;
}

void expectPlace(HWND control, const Place& expected, const char* what) {
    const Place actual = placeOf(control);
    EXPECT_EQ(actual.x, expected.x) << what;
    EXPECT_EQ(actual.y, expected.y) << what;
    EXPECT_EQ(actual.width, expected.width) << what;
    EXPECT_EQ(actual.height, expected.height) << what;
}

void expectFont(HWND control, const FontSpec& expected, const char* what) {
    const LOGFONTA font = fontOf(control);
    EXPECT_EQ(font.lfHeight, expected.height) << what;
    EXPECT_EQ(font.lfWidth, expected.width) << what;
    EXPECT_EQ(font.lfWeight, expected.weight) << what;
}

class AboutDpiChange : public testing::Test {
  protected:
    void SetUp() override {
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = aboutWindowProcedure;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = TestClassName;
        RegisterClassA(&windowClass);  // fails harmlessly when an earlier test registered it

        AboutHandles& handles = aboutHandles();
        handles.window =
            CreateWindowExA(0, TestClassName, "About", WS_OVERLAPPED | WS_SYSMENU, 0, 0, 400, 300,
                            nullptr, nullptr, windowClass.hInstance, nullptr);
        ASSERT_NE(handles.window, nullptr);
        handles.titleControl = createChild("static", "Veltarion", handles.window);
        handles.noticeControl = createChild("static", "Notice", handles.window);
        handles.button = createChild("BUTTON", "Visit website", handles.window);
        layOutAtDpi(DesignDpi);
    }

    void TearDown() override {
        AboutHandles& handles = aboutHandles();
        DestroyWindow(handles.window);
        // The procedure's WM_DESTROY posts the quit message of the About loop.
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        }
        DeleteObject(handles.textFont);
        DeleteObject(handles.titleFont);
        handles = AboutHandles{.backgroundBrush = handles.backgroundBrush};
    }

    static void changeDpi(int dpi, RECT suggested) {
        SendMessageA(aboutHandles().window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                     reinterpret_cast<LPARAM>(&suggested));
    }

    static void expectLaidOutAt(int dpi) {
        const AboutHandles& handles = aboutHandles();
        const AboutLayout layout = aboutLayoutAtDpi(dpi);
        SCOPED_TRACE(testing::Message() << dpi << " DPI");
        expectPlace(handles.titleControl, layout.title, "title");
        expectPlace(handles.noticeControl, layout.notice, "notice");
        expectPlace(handles.button, layout.button, "button");
        expectFont(handles.titleControl, layout.titleFont, "title");
        expectFont(handles.noticeControl, layout.textFont, "notice");
        expectFont(handles.button, layout.textFont, "button");
        EXPECT_EQ(handles.logoPlace.x, layout.logo.x);
        EXPECT_EQ(handles.logoPlace.y, layout.logo.y);
    }
};

TEST_F(AboutDpiChange, TakesTheSuggestedRectangleAndLaysEverythingOutAtTheNewDpi) {
    expectLaidOutAt(96);
    EXPECT_EQ(aboutHandles().scaledLogo, nullptr) << "at 96 DPI the bitmap itself is drawn";

    // Small enough for the screen of any test run (a headless Wine's is tiny); what counts is
    // that the window goes where Windows suggests.
    changeDpi(192, RECT{30, 40, 330, 240});
    RECT outer;
    GetWindowRect(aboutHandles().window, &outer);
    EXPECT_EQ(outer.left, 30);
    EXPECT_EQ(outer.top, 40);
    EXPECT_EQ(outer.right, 330);
    EXPECT_EQ(outer.bottom, 240);
    expectLaidOutAt(192);

    // The logo made anew at its doubled size.
    ASSERT_NE(aboutHandles().scaledLogo, nullptr);
    BITMAP logo{};
    GetObjectA(aboutHandles().scaledLogo, sizeof logo, &logo);
    EXPECT_EQ(logo.bmWidth, 220);
    EXPECT_EQ(logo.bmHeight, 166);
}

TEST_F(AboutDpiChange, FollowsEachChangeInTurnAndBackToNinetySix) {
    changeDpi(144, RECT{0, 0, 600, 450});
    expectLaidOutAt(144);
    const HFONT textFontAt144 = aboutHandles().textFont;
    changeDpi(192, RECT{0, 0, 800, 600});
    expectLaidOutAt(192);
    EXPECT_NE(aboutHandles().textFont, textFontAt144);
    // The font of the scale left behind is deleted, not leaked with every move.
    LOGFONTA gone{};
    EXPECT_EQ(GetObjectA(textFontAt144, sizeof gone, &gone), 0);

    changeDpi(96, RECT{0, 0, 400, 300});
    expectLaidOutAt(96);
    EXPECT_EQ(aboutHandles().scaledLogo, nullptr);
}

}  // namespace
}  // namespace veltarion::about::win32
