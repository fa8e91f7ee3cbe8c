#include "gl/gl_loader.h"

#include <cstring>
#include <string>

namespace veltarion {

// The generated slots are typed as their OpenGL functions; the loader moves addresses in
// and out of them as bytes, which is sound because every function pointer has the same
// size and representation on the platforms we build for.
static_assert(sizeof(platform::GLProc) == sizeof(gl::glClear));

OpenGLLibrary systemOpenGLLibrary() {
    return {platform::openOpenGLLibrary, platform::lookupOpenGLEntryPoint,
            platform::closeOpenGLLibrary};
}

void loadOpenGLEntryPoints(const OpenGLLibrary& library) {
    library.open();
    for (const gl::EntryPoint& entry : gl::EntryPoints) {
        writeOpenGLEntryPoint(entry, library.lookup(entry.name));
    }
    library.close();
}

std::vector<std::string_view> missingRequiredOpenGLEntryPoints() {
    std::vector<std::string_view> missing;
    for (std::string_view name : RequiredOpenGLEntryPoints) {
        const gl::EntryPoint* entry = findOpenGLEntryPoint(name);
        if (entry == nullptr || readOpenGLEntryPoint(*entry) == nullptr) {
            missing.push_back(name);
        }
    }
    return missing;
}

bool checkRequiredEntryPoints() {
    const std::vector<std::string_view> missing = missingRequiredOpenGLEntryPoints();
    if (missing.empty()) {
        return true;
    }
    std::string text;
    for (std::string_view name : missing) {
        if (!text.empty()) {
            text += '\n';
        }
        text += "OpenGL entry point missing: ";
        text += name;
    }
    // Calling through a null slot would crash somewhere later; end clearly here instead.
    platform::exitOnFailure(text.c_str(), platform::WindowLibrary::LeaveRunning);
    return false;
}

const gl::EntryPoint* findOpenGLEntryPoint(std::string_view name) {
    for (const gl::EntryPoint& entry : gl::EntryPoints) {
        if (name == entry.name) {
            return &entry;
        }
    }
    return nullptr;
}

platform::GLProc readOpenGLEntryPoint(const gl::EntryPoint& entry) {
    platform::GLProc address = nullptr;
    std::memcpy(&address, entry.slot, sizeof address);
    return address;
}

void writeOpenGLEntryPoint(const gl::EntryPoint& entry, platform::GLProc address) {
    std::memcpy(entry.slot, &address, sizeof address);
}

OpenGLEntryPointSnapshot saveOpenGLEntryPoints() {
    OpenGLEntryPointSnapshot snapshot{};
    for (std::size_t i = 0; i < gl::EntryPointCount; ++i) {
        snapshot[i] = readOpenGLEntryPoint(gl::EntryPoints[i]);
    }
    return snapshot;
}

void restoreOpenGLEntryPoints(const OpenGLEntryPointSnapshot& snapshot) {
    for (std::size_t i = 0; i < gl::EntryPointCount; ++i) {
        writeOpenGLEntryPoint(gl::EntryPoints[i], snapshot[i]);
    }
}

void clearOpenGLEntryPoints() {
    for (const gl::EntryPoint& entry : gl::EntryPoints) {
        writeOpenGLEntryPoint(entry, nullptr);
    }
}

}  // namespace veltarion
