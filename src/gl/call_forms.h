// Which form of each OpenGL step this context offers. The program asks for an OpenGL 2.0
// context; the off-screen square and the noise texture have newer calls and older
// equivalents that give the same result. Each step uses the newest form the context reports
// (version and extension strings) and whose entry points were found.
#pragma once

#include <array>
#include <string_view>

#include "gl/context_capabilities.h"

namespace veltarion {

// Framebuffer objects: core (OpenGL 3.0 or GL_ARB_framebuffer_object), the EXT calls of
// GL_EXT_framebuffer_object, or none (then only the window is drawn into). The same
// extension brings glGenerateMipmap; without either, mipmaps come from GL_GENERATE_MIPMAP.
enum class FramebufferCalls { Core, Extension, Unavailable };
// Attaching the square's texture: glFramebufferTexture (OpenGL 3.2) or
// glFramebufferTexture2D (core or EXT, as the framebuffer calls are).
enum class ColorAttachment { AnyTarget, Texture2D };
// Allocating the noise texture's levels: glTexStorage2D (OpenGL 4.2 or
// GL_ARB_texture_storage) or glTexImage2D per level.
enum class TextureAllocation { Immutable, LevelByLevel };
// The noise texels: 32-bit floats (OpenGL 3.0 or GL_ARB_texture_float), else 16-bit
// normalised integers, which hold every value of the 8-bit noise bitmap exactly.
enum class NoiseTexels { Float32, Normalized16 };

struct OpenGLForms {
    FramebufferCalls framebuffer = FramebufferCalls::Core;
    ColorAttachment colorAttachment = ColorAttachment::AnyTarget;
    TextureAllocation textureAllocation = TextureAllocation::Immutable;
    NoiseTexels noiseTexels = NoiseTexels::Float32;

    friend bool operator==(const OpenGLForms&, const OpenGLForms&) = default;
};

// The newest forms; also what is in use before a context has been looked at.
inline constexpr OpenGLForms NewestOpenGLForms{};
// The oldest forms that still draw the small path: what a 2.0 driver with only
// GL_EXT_framebuffer_object and no float textures gets.
inline constexpr OpenGLForms OldestOffscreenForms{
    FramebufferCalls::Extension, ColorAttachment::Texture2D, TextureAllocation::LevelByLevel,
    NoiseTexels::Normalized16};

// The entry points each form calls.
inline constexpr std::array<std::string_view, 6> CoreFramebufferEntryPoints = {
    "glGenFramebuffers",        "glBindFramebuffer",    "glFramebufferTexture2D",
    "glCheckFramebufferStatus", "glDeleteFramebuffers", "glGenerateMipmap",
};
inline constexpr std::array<std::string_view, 6> ExtensionFramebufferEntryPoints = {
    "glGenFramebuffersEXT",        "glBindFramebufferEXT",    "glFramebufferTexture2DEXT",
    "glCheckFramebufferStatusEXT", "glDeleteFramebuffersEXT", "glGenerateMipmapEXT",
};
inline constexpr std::array<std::string_view, 1> AnyTargetAttachmentEntryPoints = {
    "glFramebufferTexture",
};
inline constexpr std::array<std::string_view, 1> ImmutableTextureEntryPoints = {
    "glTexStorage2D",
};

// Whether the loaded table holds an address for `name`.
using EntryPointLoaded = bool (*)(std::string_view name);
bool entryPointInTable(std::string_view name);

// The newest form of each step that `context` reports and whose entry points `loaded` finds.
OpenGLForms chooseOpenGLForms(const OpenGLCapabilities& context,
                              EntryPointLoaded loaded = entryPointInTable);

// The forms the steps of gl/framebuffer_steps.h and gl/texture_steps.h use, process-wide.
const OpenGLForms& openGLForms();
void useOpenGLForms(const OpenGLForms& forms);

}  // namespace veltarion
