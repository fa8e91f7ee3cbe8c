// OpenGL entry points on Windows: wglGetProcAddress first (per context), then the exports of
// opengl32.dll, where the OpenGL 1.0 and 1.1 functions are found.
#include <windows.h>

#include <cstdint>

#include "platform/platform.h"

namespace veltarion::platform {

namespace {

HMODULE gOpenGLLibrary = nullptr;

// Some drivers answer an unknown name with 1, 2, 3 or -1 instead of null.
bool isValidWglAddress(PROC address) {
    const auto value = reinterpret_cast<std::intptr_t>(address);
    return value != 0 && value != 1 && value != 2 && value != 3 && value != -1;
}

}  // namespace

void openOpenGLLibrary() {
    if (gOpenGLLibrary == nullptr) {
        gOpenGLLibrary = LoadLibraryA("opengl32.dll");
    }
}

// The program links opengl32.dll at load time, so dropping this reference keeps every
// address already handed out valid.
void closeOpenGLLibrary() {
    if (gOpenGLLibrary != nullptr) {
        FreeLibrary(gOpenGLLibrary);
    }
    gOpenGLLibrary = nullptr;
}

GLProc lookupOpenGLEntryPoint(const char* name) {
    if (gOpenGLLibrary == nullptr) {
        return nullptr;
    }
    PROC address = wglGetProcAddress(name);
    if (!isValidWglAddress(address)) {
        address = GetProcAddress(gOpenGLLibrary, name);
    }
    return reinterpret_cast<GLProc>(address);
}

}  // namespace veltarion::platform
