/*
 * Replaces the OpenGL entry points, the message box and the exit function with static fakes that
 * write each call as text into one ordered list. The fakes are plain function pointers without a
 * context argument, so they reach the living recorder through a single static pointer. The
 * constructor saves what was installed before and the destructor puts it back, so code under test
 * must run between the two. Fakes that have to answer use the values the test set or counters kept
 * in the recorder.
 */
#include "gl_resource_recorder.h"

#include <cstring>
#include <string_view>
#include <type_traits>

namespace veltarion::fakes {

namespace {

// Holds the pointer as a function-local static and returns it by reference, so the constructor and
// destructor can assign through the call. It is null while no recorder lives.
GLResourceRecorder*& activeRecorder() {
    static GLResourceRecorder* recorder = nullptr;
    return recorder;
}

// Being no template, this overload is preferred for string literals and `const char*`, so text
// never reaches std::to_string. A null pointer is written as "null", because building a
// std::string from it is undefined.
std::string argumentText(const char* text) {
    return text == nullptr ? "null" : text;
}
template <typename Number>
std::string argumentText(Number number) {
    return std::to_string(number);
}

}  // namespace

// The three old values are saved in the initialisers, before the body clears the table, so the
// destructor gets back what was there before the recorder.
GLResourceRecorder::GLResourceRecorder()
    : savedTable_(saveOpenGLEntryPoints()),
      savedMessageBox_(platform::setMessageBoxFunction(&messageBox)),
      savedExit_(platform::setExitFunction(&exitRequest)) {
    // Must come before the assignments below, which it would otherwise wipe out.
    clearOpenGLEntryPoints();
    activeRecorder() = this;
    gl::glCreateProgram = &createProgram;
    gl::glCreateShader = &createShader;
    gl::glShaderSource = &shaderSource;
    gl::glCompileShader = &compileShader;
    gl::glGetShaderiv = &getShaderiv;
    gl::glGetShaderInfoLog = &getShaderInfoLog;
    gl::glDeleteShader = &deleteShader;
    gl::glAttachShader = &attachShader;
    gl::glLinkProgram = &linkProgram;
    gl::glUseProgram = &useProgram;
    gl::glGetUniformLocation = &getUniformLocation;
    gl::glGetAttribLocation = &getAttribLocation;
    gl::glGenTextures = &genTextures;
    gl::glActiveTexture = &activeTexture;
    gl::glBindTexture = &bindTexture;
    gl::glTexStorage2D = &texStorage2D;
    gl::glTexSubImage2D = &texSubImage2D;
    gl::glGenerateMipmap = &generateMipmap;
    gl::glTexParameteri = &texParameteri;
}

// After this no recorder is active, so a fake still called through a kept pointer would have no
// log to write to.
GLResourceRecorder::~GLResourceRecorder() {
    activeRecorder() = nullptr;
    restoreOpenGLEntryPoints(savedTable_);
    platform::setMessageBoxFunction(savedMessageBox_);
    platform::setExitFunction(savedExit_);
}

// Returns copies, so the result outlives a later clear(). The prefix is plain text: "glGetShader"
// also matches glGetShaderiv and glGetShaderInfoLog, while "glGetShaderiv(" picks one function.
std::vector<std::string> GLResourceRecorder::callsStartingWith(const std::string& prefix) const {
    std::vector<std::string> matching;
    for (const std::string& call : calls_)
        if (call.starts_with(prefix)) matching.push_back(call);
    return matching;
}

// A recorder must be alive, since the pointer is followed without a check.
GLResourceRecorder& GLResourceRecorder::active() {
    return *activeRecorder();
}

template <typename... Args>
void GLResourceRecorder::record(const char* name, const Args&... args) {
    std::string call = std::string(name) + "(";
    // Empty before the first argument and ", " after it, so the values 10 and 35713 become "(10,
    // 35713)". With no arguments the fold is empty and the separator stays unread.
    [[maybe_unused]] const char* separator = "";
    ((call += separator, call += argumentText(args), separator = ", "), ...);
    active().calls_.push_back(call + ")");
}

GLuint GLResourceRecorder::createProgram() {
    record("glCreateProgram");
    return ProgramName;
}

GLuint GLResourceRecorder::createShader(GLenum type) {
    record("glCreateShader", type);
    // Names count up over the recorder's whole life, 10 and then 11; clear() empties only the call
    // list and does not restart them.
    const GLuint shader = active().nextShaderName_++;
    // Remembered because glGetShaderiv is given only the shader's name, while the test sets the
    // compile status by type.
    active().shaderTypes_[shader] = type;
    return shader;
}

void GLResourceRecorder::shaderSource(GLuint shader, GLsizei count, const GLchar* const* strings,
                                      const GLint* lengths) {
    // Whether lengths were passed is only logged. The texts are read up to their terminator, so
    // each must have one.
    record("glShaderSource", shader, count, lengths == nullptr ? "no lengths" : "lengths");
    for (GLsizei i = 0; i < count; ++i) active().shaderSources_.emplace_back(strings[i]);
}

void GLResourceRecorder::compileShader(GLuint shader) {
    record("glCompileShader", shader);
}

void GLResourceRecorder::getShaderiv(GLuint shader, GLenum parameter, GLint* value) {
    record("glGetShaderiv", shader, parameter);
    GLResourceRecorder& self = active();
    if (parameter == GL_COMPILE_STATUS) {
        // A type without a chosen status compiles successfully. A name that createShader never
        // gave out gets type 0 here, which is looked up in the same way.
        const auto status = self.compileStatus_.find(self.shaderTypes_[shader]);
        *value = status == self.compileStatus_.end() ? GL_TRUE : status->second;
    } else if (parameter == GL_INFO_LOG_LENGTH) {
        // Like OpenGL: the log's length including its terminator, 0 for no log.
        *value = self.infoLog_.empty() ? 0 : static_cast<GLint>(self.infoLog_.size() + 1);
    }
}

void GLResourceRecorder::getShaderInfoLog(GLuint shader, GLsizei maxLength, GLsizei* length,
                                          GLchar* log) {
    record("glGetShaderInfoLog", shader, maxLength);
    const std::string& text = active().infoLog_;
    // With no room there is nowhere to put even the terminator, so neither output is touched. It
    // also keeps the subtraction below from going negative.
    if (maxLength <= 0) return;
    // One place is kept for the terminator: a limit of 5 copies at most 4 characters, and the
    // reported length leaves the terminator out.
    const std::size_t copied = std::min(text.size(), static_cast<std::size_t>(maxLength - 1));
    std::memcpy(log, text.data(), copied);
    log[copied] = '\0';
    if (length != nullptr) *length = static_cast<GLsizei>(copied);
}

void GLResourceRecorder::deleteShader(GLuint shader) {
    record("glDeleteShader", shader);
}
void GLResourceRecorder::attachShader(GLuint program, GLuint shader) {
    record("glAttachShader", program, shader);
}
void GLResourceRecorder::linkProgram(GLuint program) {
    record("glLinkProgram", program);
}
void GLResourceRecorder::useProgram(GLuint program) {
    record("glUseProgram", program);
}

GLint GLResourceRecorder::getUniformLocation(GLuint program, const GLchar* name) {
    record("glGetUniformLocation", program, name);
    const auto& locations = active().uniformLocations_;
    const auto found = locations.find(name);
    // -1 is OpenGL's own answer for a name the program does not have.
    return found == locations.end() ? -1 : found->second;
}

GLint GLResourceRecorder::getAttribLocation(GLuint program, const GLchar* name) {
    record("glGetAttribLocation", program, name);
    const auto& locations = active().attributeLocations_;
    const auto found = locations.find(name);
    return found == locations.end() ? -1 : found->second;
}

void GLResourceRecorder::genTextures(GLsizei count, GLuint* textures) {
    record("glGenTextures", count);
    // A count of 3 gives 5, 6 and 7. No counter is kept, so the next call hands out the same names
    // again.
    for (GLsizei i = 0; i < count; ++i) textures[i] = TextureName + static_cast<GLuint>(i);
}

void GLResourceRecorder::activeTexture(GLenum unit) {
    record("glActiveTexture", unit);
}
void GLResourceRecorder::bindTexture(GLenum target, GLuint texture) {
    record("glBindTexture", target, texture);
}
void GLResourceRecorder::texStorage2D(GLenum target, GLsizei levels, GLenum internalFormat,
                                      GLsizei width, GLsizei height) {
    record("glTexStorage2D", target, levels, internalFormat, width, height);
}

void GLResourceRecorder::texSubImage2D(GLenum target, GLint level, GLint x, GLint y, GLsizei width,
                                       GLsizei height, GLenum format, GLenum type,
                                       const void* pixels) {
    record("glTexSubImage2D", target, level, x, y, width, height, format, type);
    std::vector<float>& texels = active().uploadedTexels_;
    // Emptied before the check, so an upload that cannot be read as RGBA floats leaves no texels
    // of an earlier one behind.
    texels.clear();
    if (type != GL_FLOAT || format != GL_RGBA || pixels == nullptr || width <= 0 || height <= 0)
        return;
    const float* first = static_cast<const float*>(pixels);
    // Four floats a texel, so 2 by 3 texels copy 24. The sizes are widened before multiplying, and
    // the copy lets the caller free its pixels after the call.
    texels.assign(first,
                  first + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
}

void GLResourceRecorder::generateMipmap(GLenum target) {
    record("glGenerateMipmap", target);
}
void GLResourceRecorder::texParameteri(GLenum target, GLenum name, GLint value) {
    record("glTexParameteri", target, name, value);
}

void GLResourceRecorder::messageBox(const char* text, const char* caption,
                                    platform::MessageIcon icon) {
    record("box", text, caption,
           icon == platform::MessageIcon::Information ? "information" : "warning");
}

// Only records and then returns, so the code under test runs on after asking to exit and must stop
// by itself.
void GLResourceRecorder::exitRequest(int code) {
    record("exit", code);
}

}  // namespace veltarion::fakes
