/*
 * Picks one variant of each OpenGL step from what the context reports and which addresses are
 * loaded, and holds the process-wide choice. chooseOpenGLForms only computes a result; nothing
 * changes until useOpenGLForms stores it, and openGLForms then hands it to the callers. The entry
 * point table must be filled before the default check is used.
 */
#include "gl/call_forms.h"

#include <algorithm>

#include "gl/gl_loader.h"

namespace veltarion {

namespace {

OpenGLForms& currentForms() {
    // Built on first use, so a caller that runs before any choice is stored gets the newest forms.
    static OpenGLForms forms = NewestOpenGLForms;
    return forms;
}

template <std::size_t N>
bool allLoaded(const std::array<std::string_view, N>& names, EntryPointLoaded loaded) {
    return std::all_of(names.begin(), names.end(), loaded);
}

FramebufferCalls chooseFramebufferCalls(const OpenGLCapabilities& context,
                                        EntryPointLoaded loaded) {
    // The whole set of functions must be present, so calls from the two families are never mixed.
    // A context that reports core support but lacks one address can still fall through to the
    // extension.
    if ((context.atLeast(3, 0) || context.offers("GL_ARB_framebuffer_object")) &&
        allLoaded(CoreFramebufferEntryPoints, loaded)) {
        return FramebufferCalls::Core;
    }
    if (context.offers("GL_EXT_framebuffer_object") &&
        allLoaded(ExtensionFramebufferEntryPoints, loaded)) {
        return FramebufferCalls::Extension;
    }
    return FramebufferCalls::Unavailable;
}

}  // namespace

bool entryPointInTable(std::string_view name) {
    // An unknown name and a known name with an empty slot both count as not loaded.
    const gl::EntryPoint* entry = findOpenGLEntryPoint(name);
    return entry != nullptr && readOpenGLEntryPoint(*entry) != nullptr;
}

OpenGLForms chooseOpenGLForms(const OpenGLCapabilities& context, EntryPointLoaded loaded) {
    OpenGLForms forms;
    // Decided first because the attachment choice below depends on it. A 3.1 context with all core
    // functions gets Core, but stays with Texture2D.
    forms.framebuffer = chooseFramebufferCalls(context, loaded);
    // glFramebufferTexture belongs to the core framebuffer calls of OpenGL 3.2.
    forms.colorAttachment = forms.framebuffer == FramebufferCalls::Core && context.atLeast(3, 2) &&
                                    allLoaded(AnyTargetAttachmentEntryPoints, loaded)
                                ? ColorAttachment::AnyTarget
                                : ColorAttachment::Texture2D;
    forms.textureAllocation = (context.atLeast(4, 2) || context.offers("GL_ARB_texture_storage")) &&
                                      allLoaded(ImmutableTextureEntryPoints, loaded)
                                  ? TextureAllocation::Immutable
                                  : TextureAllocation::LevelByLevel;
    // Only the strings are checked, since float texels change the formats passed and not the
    // functions called.
    forms.noiseTexels = context.atLeast(3, 0) || context.offers("GL_ARB_texture_float")
                            ? NoiseTexels::Float32
                            : NoiseTexels::Normalized16;
    return forms;
}

const OpenGLForms& openGLForms() {
    return currentForms();
}

void useOpenGLForms(const OpenGLForms& forms) {
    currentForms() = forms;
}

}  // namespace veltarion
