#include "gl/gl_loader.h"

#include "gl/call_forms.h"
#include "gl/context_capabilities.h"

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
    // The library is open only while addresses are looked up.
    library.open();
    for (const gl::EntryPoint& entry : gl::EntryPoints) {
        // The result is stored even when it is null, so a reload leaves no address from an earlier
        // load behind.
        writeOpenGLEntryPoint(entry, library.lookup(entry.name));
    }
    library.close();
}

std::vector<std::string_view> missingRequiredOpenGLEntryPoints() {
    std::vector<std::string_view> missing;
    for (std::string_view name : RequiredOpenGLEntryPoints) {
        const gl::EntryPoint* entry = findOpenGLEntryPoint(name);
        // A name that is absent from the table is reported just like one whose slot is empty.
        if (entry == nullptr || readOpenGLEntryPoint(*entry) == nullptr) {
            missing.push_back(name);
        }
    }
    return missing;
}

namespace {

// Why the current context cannot draw the picture; empty when it can.
std::string contextShortcoming(const OpenGLCapabilities& context) {
    const std::string needed = "OpenGL 2.0 is needed to draw the clouds; ";
    // Tested before the version number, because an empty string also parses as 0.0 and would
    // otherwise be quoted as an empty version.
    if (context.versionText().empty()) return needed + "this driver reports no version";
    if (!context.atLeast(2, 0)) {
        return needed + "this driver's version is \"" + context.versionText() + "\"";
    }
    // The shading language string is queried only from version 2.0 on, so this test means
    // something only after the version has passed.
    if (!context.hasShadingLanguage()) {
        return needed + "this driver offers no OpenGL Shading Language (GLSL)";
    }
    return {};
}

std::string missingEntryPointsText(const std::vector<std::string_view>& missing) {
    std::string text;
    for (std::string_view name : missing) {
        // The line break goes between entries, so one name gives one line and an empty list gives
        // empty text, which prepareOpenGLCalls takes as success.
        if (!text.empty()) text += '\n';
        text += "OpenGL entry point missing: ";
        text += name;
    }
    return text;
}

// What an older form changes for the user, said once.
void reportOlderForms(const OpenGLForms& forms) {
    if (forms.framebuffer == FramebufferCalls::Unavailable) {
        platform::reportNotice(
            "this OpenGL driver offers no framebuffer objects (OpenGL 3.0, "
            "GL_ARB_framebuffer_object or GL_EXT_framebuffer_object): the clouds are drawn at "
            "full resolution only, however long a frame takes");
    }
    if (forms.noiseTexels == NoiseTexels::Normalized16) {
        platform::reportNotice(
            "this OpenGL driver offers no float textures (OpenGL 3.0 or GL_ARB_texture_float): "
            "the noise texture is kept in 16-bit channels, which hold its values exactly");
    }
}

}  // namespace

bool prepareOpenGLCalls() {
    std::string failure;
    platform::DrawingFailure kind = platform::DrawingFailure::MissingEntryPoint;
    if (gl::glGetString == nullptr) {
        failure = missingEntryPointsText(missingRequiredOpenGLEntryPoints());
    } else {
        const OpenGLCapabilities context = OpenGLCapabilities::ofCurrentContext();
        failure = contextShortcoming(context);
        if (!failure.empty()) kind = platform::DrawingFailure::OpenGLBelow2;
        if (failure.empty()) failure = missingEntryPointsText(missingRequiredOpenGLEntryPoints());
        if (failure.empty()) {
            const OpenGLForms forms = chooseOpenGLForms(context);
            useOpenGLForms(forms);
            reportOlderForms(forms);
            return true;
        }
    }
    // Calling through a null slot, or drawing on a context without shaders, would crash or
    // show nothing; end clearly here instead.
    platform::exitOnFailure(kind, failure);
    return false;
}

const gl::EntryPoint* findOpenGLEntryPoint(std::string_view name) {
    for (const gl::EntryPoint& entry : gl::EntryPoints) {
        // Compares the text of the names, not their addresses. The result points into the table
        // itself, so writing through it changes the live slot.
        if (name == entry.name) {
            return &entry;
        }
    }
    return nullptr;
}

platform::GLProc readOpenGLEntryPoint(const gl::EntryPoint& entry) {
    platform::GLProc address = nullptr;
    // Each slot has its own function type, so the address is copied as bytes; the size check at
    // the top of the file keeps this copy within the slot.
    std::memcpy(&address, entry.slot, sizeof address);
    return address;
}

void writeOpenGLEntryPoint(const gl::EntryPoint& entry, platform::GLProc address) {
    std::memcpy(entry.slot, &address, sizeof address);
}

OpenGLEntryPointSnapshot saveOpenGLEntryPoints() {
    OpenGLEntryPointSnapshot snapshot{};
    for (std::size_t i = 0; i < gl::EntryPointCount; ++i) {
        // Addresses are stored by table position and not by name, so a snapshot fits only the same
        // table order.
        snapshot[i] = readOpenGLEntryPoint(gl::EntryPoints[i]);
    }
    return snapshot;
}

void restoreOpenGLEntryPoints(const OpenGLEntryPointSnapshot& snapshot) {
    for (std::size_t i = 0; i < gl::EntryPointCount; ++i) {
        writeOpenGLEntryPoint(gl::EntryPoints[i], snapshot[i]);
    }
}

// Afterwards glGetString is null too, so prepareOpenGLCalls takes its failure path until the table
// is loaded or restored.
void clearOpenGLEntryPoints() {
    for (const gl::EntryPoint& entry : gl::EntryPoints) {
        writeOpenGLEntryPoint(entry, nullptr);
    }
}

}  // namespace veltarion
