// The replaceable message box and process exit, and the fatal path built on them. Tests swap
// in recorders; everything else reaches the system's versions through these two pointers.
#include <GLFW/glfw3.h>

#include "platform/platform.h"
#include "platform/platform_detail.h"

namespace veltarion::platform {
namespace {

MessageBoxFunction gMessageBoxFunction = &detail::systemMessageBox;
ExitFunction gExitFunction = &detail::systemExit;

}  // namespace

void showMessageBox(const char* text, const char* caption, MessageIcon icon) {
    gMessageBoxFunction(text, caption, icon);
}

void exitProcess(int exitCode) {
    gExitFunction(exitCode);
}

void showDebugBox(const char* text) {
    showMessageBox(text, "Debug", MessageIcon::Information);
}

void exitOnFailure(const char* text, WindowLibrary library) {
    if (text != nullptr) showDebugBox(text);
    if (library == WindowLibrary::ShutDown) glfwTerminate();
    exitProcess(0);
}

MessageBoxFunction setMessageBoxFunction(MessageBoxFunction replacement) {
    const MessageBoxFunction previous = gMessageBoxFunction;
    gMessageBoxFunction = replacement != nullptr ? replacement : &detail::systemMessageBox;
    return previous;
}

ExitFunction setExitFunction(ExitFunction replacement) {
    const ExitFunction previous = gExitFunction;
    gExitFunction = replacement != nullptr ? replacement : &detail::systemExit;
    return previous;
}

}  // namespace veltarion::platform
