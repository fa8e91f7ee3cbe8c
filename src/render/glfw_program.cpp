#include "render/glfw_program.h"

#include <vector>

#include "platform/platform.h"

namespace veltarion {

namespace {

// Shows the shader's info log, then `failureMessage`, deletes the shader and ends the
// process with code 0.
void reportCompileFailure(GLuint shader, const char* failureMessage) {
    GLint logLength = 0;
    gl::glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &logLength);
    // A negative length from a broken driver must not turn into a huge allocation.
    if (logLength < 0) logLength = 0;
    std::vector<char> log(static_cast<std::size_t>(logLength) + 1, '\0');
    gl::glGetShaderInfoLog(shader, logLength, nullptr, log.data());

    platform::showDebugBox(log.data());
    platform::showDebugBox(failureMessage);
    gl::glDeleteShader(shader);
    platform::exitOnFailure(nullptr, platform::WindowLibrary::LeaveRunning);
}

}  // namespace

GLFWProgram::GLFWProgram(int vertexResourceId, int fragmentResourceId)
    : vertexSource_(std::make_unique<char[]>(SourceBufferBytes)),
      fragmentSource_(std::make_unique<char[]>(SourceBufferBytes)) {
    readTextResource(vertexResourceId, vertexSource_.get(), TextResourceCapacity);
    readTextResource(fragmentResourceId, fragmentSource_.get(), TextResourceCapacity);

    program_ = gl::glCreateProgram();

    vertexShader_ = gl::glCreateShader(GL_VERTEX_SHADER);
    // exitProcess only returns when a test has replaced it; stop building then.
    if (!compileShader(vertexShader_, vertexSource_.get(), "Vertex shader compilation error")) {
        vertexShader_ = 0;  // deleted with the report
        return;
    }

    fragmentShader_ = gl::glCreateShader(GL_FRAGMENT_SHADER);
    if (!compileShader(fragmentShader_, fragmentSource_.get(),
                       "Fragment shader compilation error")) {
        fragmentShader_ = 0;
        return;
    }

    gl::glAttachShader(program_, vertexShader_);
    gl::glAttachShader(program_, fragmentShader_);
    gl::glLinkProgram(program_);
}

GLFWProgram::~GLFWProgram() {
    // OpenGL ignores the name 0: a shader never made, or deleted when its failure was reported.
    gl::glDeleteProgram(program_);
    gl::glDeleteShader(vertexShader_);
    gl::glDeleteShader(fragmentShader_);
}

bool GLFWProgram::compileShader(GLuint shader, const char* source, const char* failureMessage) {
    gl::glShaderSource(shader, 1, &source, nullptr);
    gl::glCompileShader(shader);
    GLint status = 0;
    gl::glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
    if (status != 0) return true;
    reportCompileFailure(shader, failureMessage);
    return false;
}

void GLFWProgram::use() const {
    gl::glUseProgram(program_);
}

template <typename Query>
GLint GLFWProgram::cachedLocation(const char* name, Query query) {
    std::string key(name);
    const auto cached = locationCache_.find(key);
    if (cached != locationCache_.end()) return cached->second;
    // -1 is stored too: a name the program lacks is asked only once.
    const GLint location = query(program_, name);
    locationCache_.emplace(std::move(key), location);
    return location;
}

GLint GLFWProgram::uniformLocation(const char* name) {
    return cachedLocation(name, [](GLuint program, const char* uniform) {
        return gl::glGetUniformLocation(program, uniform);
    });
}

GLint GLFWProgram::attributeLocation(const char* name) {
    return cachedLocation(name, [](GLuint program, const char* attribute) {
        return gl::glGetAttribLocation(program, attribute);
    });
}

}  // namespace veltarion
