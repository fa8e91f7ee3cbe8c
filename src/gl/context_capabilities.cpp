/*
 * Turns the context's version and extension strings into values that can be compared and searched.
 * ofCurrentContext fetches the strings and passes them to the constructor, which parses the
 * version and splits the extension list. Later questions are answered from these copies without
 * calling OpenGL again. A version that cannot be parsed becomes 0.0, so atLeast fails for any real
 * version.
 */
#include "gl/context_capabilities.h"

#include <cctype>

#include "gl/entry_points.h"

namespace veltarion {

namespace {

// The digits at `position`, which moves past them; nullopt when there are none.
std::optional<int> readNumber(std::string_view text, std::size_t& position) {
    // Reading stops after four digits, which keeps the value far from overflowing an int. Any
    // further digits are left at the position for the caller.
    const std::size_t start = position;
    int value = 0;
    while (position < text.size() && std::isdigit(static_cast<unsigned char>(text[position])) &&
           position - start < 4) {
        value = value * 10 + (text[position] - '0');
        ++position;
    }
    if (position == start) return std::nullopt;
    return value;
}

// glGetString returns null on failure, and building a std::string from null is undefined, so null
// becomes empty text.
std::string stringOf(const GLubyte* text) {
    return text != nullptr ? std::string(reinterpret_cast<const char*>(text)) : std::string();
}

}  // namespace

std::optional<OpenGLVersion> parseOpenGLVersion(std::string_view text) {
    std::size_t position = 0;
    const std::optional<int> major = readNumber(text, position);
    // Text that starts with a letter, or a number without a dot such as "4", has no version. "2.1
    // Mesa" gives 2 and 1, and the rest is ignored.
    if (!major || position >= text.size() || text[position] != '.') return std::nullopt;
    ++position;
    const std::optional<int> minor = readNumber(text, position);
    if (!minor) return std::nullopt;
    return OpenGLVersion{*major, *minor};
}

// The version is parsed from the stored member because the parameter has been moved from by then.
// This relies on versionText_ being declared before version_.
OpenGLCapabilities::OpenGLCapabilities(std::string versionText, std::string shadingLanguageText,
                                       std::string_view extensions)
    : versionText_(std::move(versionText)),
      version_(parseOpenGLVersion(versionText_).value_or(OpenGLVersion{})),
      shadingLanguageText_(std::move(shadingLanguageText)) {
    std::size_t start = 0;
    while (start < extensions.size()) {
        std::size_t end = extensions.find(' ', start);
        if (end == std::string_view::npos) end = extensions.size();
        // Skips the empty pieces that repeated or leading spaces would give.
        if (end > start) extensions_.emplace(extensions.substr(start, end - start));
        start = end + 1;
    }
}

OpenGLCapabilities OpenGLCapabilities::ofCurrentContext() {
    // A temporary object that exists so the version can be tested before the next query.
    const OpenGLCapabilities versionOnly(stringOf(gl::glGetString(GL_VERSION)), std::string(), {});
    // Older contexts do not know the name (and the program cannot use them anyway).
    std::string shadingLanguage;
    if (versionOnly.atLeast(2, 0)) {
        shadingLanguage = stringOf(gl::glGetString(GL_SHADING_LANGUAGE_VERSION));
    }
    // The context is never a core profile (it is asked for 2.0), so GL_EXTENSIONS answers.
    const std::string extensions = stringOf(gl::glGetString(GL_EXTENSIONS));
    return OpenGLCapabilities(versionOnly.versionText_, std::move(shadingLanguage), extensions);
}

// Matches whole names only, so a longer extension name that begins with this text does not count.
bool OpenGLCapabilities::offers(std::string_view extension) const {
    return extensions_.find(extension) != extensions_.end();
}

}  // namespace veltarion
