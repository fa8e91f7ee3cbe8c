// What an OpenGL context can do, as its version and extension strings say. Drivers (Mesa among
// them) hand out addresses for functions they do not support, so the strings decide.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace veltarion {

struct OpenGLVersion {
    int major = 0;
    int minor = 0;

    friend auto operator<=>(const OpenGLVersion&, const OpenGLVersion&) = default;
};

// The leading "major.minor" of a GL_VERSION string ("2.1 Mesa 22.3.6", "4.6 (Compatibility
// Profile) Mesa 22.3.6", "3.1.0 - Build 9.17.10.4229"); std::nullopt when it has none. An
// OpenGL ES context ("OpenGL ES 3.2 ...") is not one this program can draw with: nullopt.
std::optional<OpenGLVersion> parseOpenGLVersion(std::string_view text);

class OpenGLCapabilities {
  public:
    OpenGLCapabilities() = default;
    // `extensions` as GL_EXTENSIONS gives them: names separated by spaces.
    OpenGLCapabilities(std::string versionText, std::string shadingLanguageText,
                       std::string_view extensions);

    // Reads the current context's strings with glGetString. Needs the loaded table.
    static OpenGLCapabilities ofCurrentContext();

    const std::string& versionText() const { return versionText_; }
    // 0.0 when the version string could not be read.
    OpenGLVersion version() const { return version_; }
    bool atLeast(int major, int minor) const { return version_ >= OpenGLVersion{major, minor}; }
    // Whether the context compiles GLSL: a shading language version is reported.
    bool hasShadingLanguage() const { return !shadingLanguageText_.empty(); }
    bool offers(std::string_view extension) const;

  private:
    std::string versionText_;
    OpenGLVersion version_;
    std::string shadingLanguageText_;
    std::set<std::string, std::less<>> extensions_;
};

}  // namespace veltarion
