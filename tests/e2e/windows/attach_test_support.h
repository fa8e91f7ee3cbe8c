// Windows, a GLFW error recorder and the test host process for the attach tests.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace veltarion::attach_test {

// Procedure of every window a test creates; counts the messages it receives so a test can
// see whether messages still reach it.
LRESULT CALLBACK ownWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
int ownWindowProcCalls();

// A native window of this process, destroyed at the end of the test.
class NativeWindow {
  public:
    // Top-level when `parent` is null, with the given client size.
    NativeWindow(DWORD style, DWORD exStyle, HWND parent = nullptr, int width = 152,
                 int height = 112);
    ~NativeWindow();
    NativeWindow(const NativeWindow&) = delete;
    NativeWindow& operator=(const NativeWindow&) = delete;

    HWND handle() const { return handle_; }
    WNDPROC procedure() const;
    bool hasGlfwProperty() const;
    RECT windowRect() const;

  private:
    HWND handle_ = nullptr;
};

// glfwInit, then keeps the XInput library it loaded mapped until the process ends. Under
// Wine, XInput starts a thread when GLFW first asks for joysticks, and glfwTerminate's
// FreeLibrary can unmap the library while that thread is still returning into it; the
// tests initialise and terminate GLFW dozens of times, the program once.
int initGlfwKeepingXInputLoaded();
// The name of the XInput library this process has loaded, or null.
const wchar_t* loadedXInputLibrary();

// The last error GLFW reported through the error callback.
struct GlfwError {
    int code = 0;
    std::string description;
};
void installErrorRecorder();
void clearRecordedError();
GlfwError recordedError();

// veltarion_test_host.exe (next to this test) in its own process, driven through pipes.
class TestHostProcess {
  public:
    TestHostProcess();
    ~TestHostProcess();
    TestHostProcess(const TestHostProcess&) = delete;
    TestHostProcess& operator=(const TestHostProcess&) = delete;

    // The preview child's handle, null when the host did not start.
    HWND preview() const { return preview_; }
    // Sends one command line and returns the host's one-line answer.
    std::optional<std::string> command(const std::string& line);
    // Waits for the process to end (after "quit") and returns its exit code.
    std::optional<DWORD> waitForExit();

  private:
    std::optional<std::string> readLine();

    PROCESS_INFORMATION process_{};
    HANDLE toHost_ = nullptr;
    HANDLE fromHost_ = nullptr;
    HWND preview_ = nullptr;
};

}  // namespace veltarion::attach_test
