/*
 * Gives the tests native windows to attach to, a record of GLFW's latest error and a second
 * process that owns a preview window. Windows made here share one class, registered on first use,
 * whose procedure advances a process-wide counter. Talk with the host is strictly one line out,
 * one line back: the constructor consumes the handle line first, so each later command reads its
 * own answer.
 */
#include "attach_test_support.h"

#include <GLFW/glfw3.h>

#include <cstdlib>
#include <vector>

namespace veltarion::attach_test {
namespace {

// Runs across all windows of the class and is never reset, so compare two readings rather than
// expecting an absolute value.
int gOwnWindowProcCalls = 0;
GlfwError gRecordedError;

const wchar_t* windowClassName() {
    // The static initialiser runs once; registering the same class name again would fail.
    static const wchar_t* const name = [] {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = ownWindowProc;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"VeltarionAttachTestWindow";
        RegisterClassW(&windowClass);
        return windowClass.lpszClassName;
    }();
    return name;
}

void recordError(int code, const char* description) {
    gRecordedError.code = code;
    gRecordedError.description = description ? description : "";
}

std::wstring testHostPath() {
    std::vector<wchar_t> path(MAX_PATH);
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    std::wstring directory(path.data(), length);
    // Keeps the trailing separator: "C:\t\a.exe" becomes "C:\t\". Without a separator, npos + 1
    // wraps to 0 and the directory becomes empty.
    directory.erase(directory.find_last_of(L"\\/") + 1);
    return directory + L"veltarion_test_host.exe";
}

}  // namespace

LRESULT CALLBACK ownWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    ++gOwnWindowProcCalls;
    return DefWindowProcW(window, message, wParam, lParam);
}

int ownWindowProcCalls() {
    return gOwnWindowProcCalls;
}

NativeWindow::NativeWindow(DWORD style, DWORD exStyle, HWND parent, int width, int height) {
    RECT rect{0, 0, width, height};
    // Left and top can turn negative, hence the subtractions below: with 8-pixel side borders,
    // width 152 becomes -8 to 160, so 168.
    AdjustWindowRectEx(&rect, style, FALSE, exStyle);
    handle_ = CreateWindowExW(exStyle, windowClassName(), L"Veltarion attach test", style, 10, 10,
                              rect.right - rect.left, rect.bottom - rect.top, parent, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
}

NativeWindow::~NativeWindow() {
    // The window may already be gone, for example destroyed along with its parent.
    if (handle_ && IsWindow(handle_)) DestroyWindow(handle_);
}

WNDPROC NativeWindow::procedure() const {
    return reinterpret_cast<WNDPROC>(GetWindowLongPtrW(handle_, GWLP_WNDPROC));
}

bool NativeWindow::hasGlfwProperty() const {
    return GetPropW(handle_, L"GLFW") != nullptr;
}

RECT NativeWindow::windowRect() const {
    RECT rect{};
    GetWindowRect(handle_, &rect);
    return rect;
}

const wchar_t* loadedXInputLibrary() {
    // The names GLFW tries, in its order.
    for (const wchar_t* name : {L"xinput1_4.dll", L"xinput1_3.dll", L"xinput9_1_0.dll",
                                L"xinput1_2.dll", L"xinput1_1.dll"}) {
        // Only looks the module up; it neither loads it nor adds a reference.
        if (GetModuleHandleW(name) != nullptr) return name;
    }
    return nullptr;
}

int initGlfwKeepingXInputLoaded() {
    const int initialised = glfwInit();
    // Must follow glfwInit, which loads the library. The pin outlasts any number of FreeLibrary
    // calls, and repeating it is harmless.
    if (const wchar_t* xinput = loadedXInputLibrary()) {
        HMODULE pinned = nullptr;
        GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_PIN, xinput, &pinned);
    }
    return initialised;
}

void installErrorRecorder() {
    glfwSetErrorCallback(recordError);
}

void clearRecordedError() {
    gRecordedError = GlfwError{};
}

GlfwError recordedError() {
    return gRecordedError;
}

TestHostProcess::TestHostProcess() {
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE hostStdin = nullptr;
    HANDLE hostStdout = nullptr;
    if (!CreatePipe(&hostStdin, &toHost_, &inheritable, 0)) return;
    if (!CreatePipe(&fromHost_, &hostStdout, &inheritable, 0)) return;
    // If the host inherited the write end of its own input, closing toHost_ would not end that
    // input and the destructor would wait forever.
    SetHandleInformation(toHost_, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(fromHost_, HANDLE_FLAG_INHERIT, 0);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = hostStdin;
    startup.hStdOutput = hostStdout;
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    // CreateProcessW may write to this buffer, so it must be mutable; the quotes keep a path with
    // spaces whole.
    std::wstring commandLine = L"\"" + testHostPath() + L"\"";
    const BOOL started = CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0,
                                        nullptr, nullptr, &startup, &process_);
    // Only the host keeps its ends: end of file then means the host has gone.
    CloseHandle(hostStdin);
    CloseHandle(hostStdout);
    if (!started) return;

    if (const auto line = readLine()) {
        preview_ = reinterpret_cast<HWND>(
            static_cast<ULONG_PTR>(std::strtoull(line->c_str(), nullptr, 10)));
    }
}

TestHostProcess::~TestHostProcess() {
    // Must precede the wait, or both processes would wait for each other.
    if (toHost_) CloseHandle(toHost_);  // end of input: the host quits
    if (process_.hProcess) {
        WaitForSingleObject(process_.hProcess, INFINITE);
        CloseHandle(process_.hProcess);
        CloseHandle(process_.hThread);
    }
    if (fromHost_) CloseHandle(fromHost_);
}

std::optional<std::string> TestHostProcess::command(const std::string& line) {
    // A newline inside the command would draw two answers and shift every later reply by one.
    const std::string text = line + "\n";
    DWORD written = 0;
    if (!WriteFile(toHost_, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) ||
        written != text.size()) {
        return std::nullopt;
    }
    return readLine();
}

std::optional<DWORD> TestHostProcess::waitForExit() {
    // Blocks without limit unless the host has been told to quit. The handle stays open for the
    // destructor.
    if (!process_.hProcess || WaitForSingleObject(process_.hProcess, INFINITE) != WAIT_OBJECT_0) {
        return std::nullopt;
    }
    DWORD exitCode = 0;
    if (!GetExitCodeProcess(process_.hProcess, &exitCode)) return std::nullopt;
    return exitCode;
}

std::optional<std::string> TestHostProcess::readLine() {
    std::string line;
    char byte = 0;
    DWORD read = 0;
    // Reading single bytes leaves anything after the newline in the pipe for the next call;
    // "shown\r\n" yields "shown", while an unterminated last line is dropped.
    while (ReadFile(fromHost_, &byte, 1, &read, nullptr) && read == 1) {
        if (byte == '\n') return line;
        if (byte != '\r') line += byte;
    }
    return std::nullopt;
}

}  // namespace veltarion::attach_test
