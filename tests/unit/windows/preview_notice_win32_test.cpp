// The line a preview shows when it cannot draw: a child window of our own over the host's
// client area, carrying the line as its text, that ends as a preview does. The host lives on
// a thread of its own, as another process's window would.
#include <gtest/gtest.h>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "platform/win32/preview_notice_win32.h"

namespace veltarion {
namespace {

constexpr UINT DestroyHostMessage = WM_APP + 7;
constexpr int HostWidth = 152;
constexpr int HostHeight = 112;
constexpr DWORD GiveUpMilliseconds = 10000;
const char* const Line = "Needs OpenGL 2.0";

// A host window on its own thread, pumping its messages until it is told to stop.
class HostThread {
  public:
    HostThread() {
        thread_ = std::thread([this] { run(); });
        while (window_.load() == nullptr) Sleep(1);
    }
    ~HostThread() {
        PostThreadMessageA(threadId_.load(), WM_QUIT, 0, 0);
        thread_.join();
    }
    HWND window() const { return window_.load(); }
    void destroyWindow() const { PostThreadMessageA(threadId_.load(), DestroyHostMessage, 0, 0); }

  private:
    void run() {
        threadId_ = GetCurrentThreadId();
        MSG message{};
        PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);  // the thread's queue, first
        const HWND window = CreateWindowExA(0, "STATIC", "Veltarion unit test preview host",
                                            WS_POPUP | WS_VISIBLE, 0, 0, HostWidth, HostHeight,
                                            nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        window_ = window;
        while (GetMessageA(&message, nullptr, 0, 0) > 0) {
            if (message.message == DestroyHostMessage) {
                DestroyWindow(window);
                continue;
            }
            DispatchMessageA(&message);
        }
        if (IsWindow(window)) DestroyWindow(window);
    }

    std::thread thread_;
    std::atomic<HWND> window_{nullptr};
    std::atomic<DWORD> threadId_{0};
};

struct EndCase {
    const char* how;
    std::function<void(const HostThread& host, HWND notice)> end;
};

TEST(PreviewNotice, CoversTheHostWithTheLineAndEndsAsAPreviewDoes) {
    const EndCase cases[] = {
        {"WM_CLOSE to our child",
         [](const HostThread&, HWND notice) { PostMessageA(notice, WM_CLOSE, 0, 0); }},
        {"WM_QUIT posted to our child",
         [](const HostThread&, HWND notice) { PostMessageA(notice, WM_QUIT, 0, 0); }},
        {"the host disabled",
         [](const HostThread& host, HWND) { EnableWindow(host.window(), FALSE); }},
        {"the host destroyed", [](const HostThread& host, HWND) { host.destroyWindow(); }},
    };
    const DWORD testThread = GetCurrentThreadId();
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.how);
        HostThread host;
        std::atomic<bool> found{false};
        std::atomic<bool> gaveUp{false};
        std::string text;
        RECT client{};
        std::thread ender([&] {
            const DWORD started = GetTickCount();
            HWND notice = nullptr;
            while (notice == nullptr && GetTickCount() - started < GiveUpMilliseconds) {
                notice = FindWindowExA(host.window(), nullptr,
                                       platform::win32::PreviewNoticeClassName, nullptr);
                Sleep(10);
            }
            if (notice != nullptr) {
                found = true;
                char buffer[64] = {};
                GetWindowTextA(notice, buffer, sizeof buffer);
                text = buffer;
                GetClientRect(notice, &client);
                c.end(host, notice);
            }
            // A notice that does not end must fail the test, not hang it.
            while (IsWindow(notice) && GetTickCount() - started < GiveUpMilliseconds) Sleep(10);
            if (IsWindow(notice) || notice == nullptr) {
                gaveUp = true;
                PostThreadMessageA(testThread, WM_QUIT, 0, 0);
            }
        });
        platform::win32::showPreviewNotice(host.window(), Line);
        ender.join();
        EXPECT_TRUE(found) << "no child window of ours in the host";
        EXPECT_FALSE(gaveUp) << "the notice did not end";
        EXPECT_EQ(text, Line);
        EXPECT_EQ(client.right, HostWidth);
        EXPECT_EQ(client.bottom, HostHeight);
        EXPECT_EQ(
            FindWindowExA(host.window(), nullptr, platform::win32::PreviewNoticeClassName, nullptr),
            nullptr)
            << "the child outlived the preview";
    }
}

TEST(PreviewNotice, AHostAlreadyDisabledOrGoneShowsNothing) {
    HostThread host;
    EnableWindow(host.window(), FALSE);
    platform::win32::showPreviewNotice(host.window(), Line);  // returns at once
    EXPECT_EQ(
        FindWindowExA(host.window(), nullptr, platform::win32::PreviewNoticeClassName, nullptr),
        nullptr);
    platform::win32::showPreviewNotice(nullptr, Line);
}

}  // namespace
}  // namespace veltarion
