#include "render/glfw_program.h"

#include <string>
#include <vector>

#include "platform/platform.h"

namespace veltarion {

namespace {

// An info log of `length` characters as OpenGL counts them (with the terminator), read by
// `read`; a negative length from a broken driver must not turn into a huge allocation.
template <typename ReadLog>
std::string readInfoLog(GLint length, ReadLog read) {
    if (length < 0) length = 0;
    std::vector<char> log(static_cast<std::size_t>(length) + 1, '\0');
    read(length, log.data());
    return log.data();
}

std::string shaderInfoLog(GLuint shader) {
    GLint length = 0;
    gl::glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    return readInfoLog(length, [shader](GLsizei size, GLchar* text) {
        gl::glGetShaderInfoLog(shader, size, nullptr, text);
    });
}

std::string programInfoLog(GLuint program) {
    GLint length = 0;
    gl::glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    return readInfoLog(length, [program](GLsizei size, GLchar* text) {
        gl::glGetProgramInfoLog(program, size, nullptr, text);
    });
}

// `failureMessage` and the driver's log as one detail line.
std::string failureDetail(const char* failureMessage, const std::string& log) {
    std::string detail = failureMessage;
    if (!log.empty()) detail += ": " + log;
    while (!detail.empty() && (detail.back() == '\n' || detail.back() == '\r')) detail.pop_back();
    return detail;
}

// Deletes the shader and ends the process with the driver's log.
void reportCompileFailure(GLuint shader, const char* failureMessage) {
    const std::string log = shaderInfoLog(shader);
    gl::glDeleteShader(shader);
    platform::exitOnFailure(platform::DrawingFailure::ShaderDoesNotCompile,
                            failureDetail(failureMessage, log));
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
    link();
}

bool GLFWProgram::link() {
    gl::glLinkProgram(program_);
    GLint status = 0;
    gl::glGetProgramiv(program_, GL_LINK_STATUS, &status);
    if (status != 0) return true;
    const std::string log = programInfoLog(program_);
    platform::exitOnFailure(platform::DrawingFailure::ProgramDoesNotLink,
                            failureDetail("Shader program link error", log));
    return false;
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
