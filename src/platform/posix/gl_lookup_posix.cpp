// OpenGL entry points on Linux: glXGetProcAddressARB first, then libGL's own exports.
#include <dlfcn.h>

#include "platform/platform.h"

namespace veltarion::platform {

namespace {

using GetProcAddressFunction = GLProc (*)(const unsigned char* name);

void* gOpenGLLibrary = nullptr;
GetProcAddressFunction gGetProcAddress = nullptr;

}  // namespace

void openOpenGLLibrary() {
    if (gOpenGLLibrary != nullptr) {
        return;
    }
    // RTLD_NODELETE: the addresses handed out must outlive closeOpenGLLibrary(), as they do
    // on Windows, where the program itself keeps opengl32.dll loaded.
    gOpenGLLibrary = dlopen("libGL.so.1", RTLD_LAZY | RTLD_LOCAL | RTLD_NODELETE);
    if (gOpenGLLibrary != nullptr) {
        gGetProcAddress =
            reinterpret_cast<GetProcAddressFunction>(dlsym(gOpenGLLibrary, "glXGetProcAddressARB"));
    }
}

void closeOpenGLLibrary() {
    if (gOpenGLLibrary != nullptr) {
        dlclose(gOpenGLLibrary);
    }
    gOpenGLLibrary = nullptr;
    gGetProcAddress = nullptr;
}

GLProc lookupOpenGLEntryPoint(const char* name) {
    if (gOpenGLLibrary == nullptr) {
        return nullptr;
    }
    GLProc address = nullptr;
    if (gGetProcAddress != nullptr) {
        address = gGetProcAddress(reinterpret_cast<const unsigned char*>(name));
    }
    if (address == nullptr) {
        address = reinterpret_cast<GLProc>(dlsym(gOpenGLLibrary, name));
    }
    return address;
}

}  // namespace veltarion::platform
