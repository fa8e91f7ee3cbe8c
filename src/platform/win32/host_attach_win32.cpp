// Preview: the host's window handle arrives as a number on the command line. The picture is
// drawn into a child window of this process that covers the host's window: hosts stop a
// preview by closing the screensaver's own window inside theirs, and nothing attaching
// changes (the "GLFW" property, a pixel format, the icon) lands on a window of the host.
#include "platform/platform.h"

#include "glfw_attach.h"
#include "platform/win32/host_window_win32.h"

namespace veltarion::platform {
namespace {

constexpr wchar_t PreviewClassName[] = L"Veltarion Preview";

// The preview's window and the host's window it was opened in; null in a process that
// draws no preview.
struct PreviewWindow {
    HWND host = nullptr;
    HWND preview = nullptr;
};
PreviewWindow gPreviewWindow;

// Only until GLFW's procedure takes the window over, right after creation.
LRESULT CALLBACK previewWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(window, message, wParam, lParam);
}

bool registerPreviewClass(HINSTANCE instance) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    // A device context of its own, as GLFW's windows have, for the pixel format and WGL.
    windowClass.style = CS_OWNDC;
    windowClass.lpfnWndProc = previewWindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    windowClass.lpszClassName = PreviewClassName;
    return RegisterClassExW(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

HWND createPreviewWindow(HWND host) {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    RECT client{};
    if (!IsWindow(host) || !GetClientRect(host, &client) || !registerPreviewClass(instance)) {
        return nullptr;
    }
    // Disabled: a click on the preview or a key in the dialog is the host's, and ends nothing.
    return CreateWindowExW(0, PreviewClassName, L"Veltarion",
                           WS_CHILD | WS_VISIBLE | WS_DISABLED | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                           0, 0, client.right - client.left, client.bottom - client.top, host,
                           nullptr, instance, nullptr);
}

// The host may resize its window at any time, and a parent's new size sends its children
// nothing: the preview takes the host's client size whenever it differs.
void followHostClientSize(HWND host, HWND preview) {
    RECT hostClient{};
    RECT previewClient{};
    if (!GetClientRect(host, &hostClient) || !GetClientRect(preview, &previewClient)) return;
    const LONG width = hostClient.right - hostClient.left;
    const LONG height = hostClient.bottom - hostClient.top;
    if (width == previewClient.right && height == previewClient.bottom) return;
    SetWindowPos(preview, nullptr, 0, 0, width, height,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}

}  // namespace

GLFWwindow* attachToHostWindow(HostWindowHandle host) {
    const HWND preview = createPreviewWindow(win32::hostWindowFromNumber(host));
    if (preview == nullptr) return nullptr;
    GLFWwindow* window = glfwAttachWin32Window(preview, nullptr);
    if (window == nullptr) {
        DestroyWindow(preview);
        return nullptr;
    }
    gPreviewWindow = {win32::hostWindowFromNumber(host), preview};
    return window;
}

void win32::closePreviewWindow() {
    if (IsWindow(gPreviewWindow.preview) != FALSE) DestroyWindow(gPreviewWindow.preview);
    gPreviewWindow = {};
}

bool hostWindowUsable(HostWindowHandle host) {
    const HWND hostWindow = win32::hostWindowFromNumber(host);
    // IsWindowEnabled is also false for a handle whose window has been destroyed.
    if (IsWindowEnabled(hostWindow) == FALSE) return false;
    if (hostWindow != gPreviewWindow.host) return true;
    // Gone with the host's window, or destroyed on its own.
    if (IsWindow(gPreviewWindow.preview) == FALSE) return false;
    followHostClientSize(hostWindow, gPreviewWindow.preview);
    return true;
}

}  // namespace veltarion::platform
