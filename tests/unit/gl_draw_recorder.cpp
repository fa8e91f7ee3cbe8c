/*
 * Points a set of OpenGL function pointers at static fakes, so drawing code can run without a
 * context and be checked afterwards. A fake turns its arguments into text such as "glDrawArrays(4,
 * 0, 3)" and hands it to the living recorder, which it finds through one shared pointer set by the
 * constructor and nulled by the destructor. Uniform fakes also keep the uploaded values, and the
 * name generators and the status check answer from the recorder's own state. A recorder must
 * therefore exist before the tested code makes its first call.
 */
#include "gl_draw_recorder.h"

#include <cstdint>
#include <cstdio>

namespace veltarion::fakes {

namespace {

// Returns a reference to the pointer itself, so the constructor and destructor can assign through
// it.
GLDrawRecorder*& activeDrawRecorder() {
    static GLDrawRecorder* recorder = nullptr;
    return recorder;
}

// The null branch is needed because building a std::string from a null pointer is undefined.
std::string argumentText(const char* text) {
    return text == nullptr ? "null" : text;
}
// Prints up to six significant digits without trailing zeros: 0.5 reads "0.5", where
// std::to_string would give "0.500000".
std::string argumentText(float number) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(number));
    return text;
}
// Takes the integer arguments; for text and float the plain overloads above are an exact match and
// win over a template.
template <typename Number>
std::string argumentText(Number number) {
    return std::to_string(number);
}

// Appended piece by piece: "a" + std::string trips a false -Wrestrict in GCC 12 at -O3.
std::string spaceSeparated(GLsizei count, const GLuint* values) {
    // Two values 3 and 4 give "3 4", and a count of zero gives an empty string. The lone space
    // keeps a list apart from the ", " between arguments.
    std::string text;
    for (GLsizei i = 0; i < count; ++i) {
        if (i > 0) text += ' ';
        text += std::to_string(values[i]);
    }
    return text;
}

}  // namespace

// The base constructor has already run, so these assignments replace whatever it left in the same
// slots.
GLDrawRecorder::GLDrawRecorder() {
    activeDrawRecorder() = this;
    gl::glGenBuffers = &genBuffers;
    gl::glDeleteBuffers = &deleteBuffers;
    gl::glBindBuffer = &bindBuffer;
    gl::glBufferData = &bufferData;
    gl::glEnableVertexAttribArray = &enableVertexAttribArray;
    gl::glVertexAttribPointer = &vertexAttribPointer;
    gl::glUniformMatrix4fv = &uniformMatrix4fv;
    gl::glUniform1f = &uniform1f;
    gl::glUniform1i = &uniform1i;
    gl::glDrawElements = &drawElements;
    gl::glDrawArrays = &drawArrays;
    gl::glGenTextures = &genTextures;
    gl::glTexImage2D = &texImage2D;
    gl::glGenFramebuffers = &genFramebuffers;
    gl::glBindFramebuffer = &bindFramebuffer;
    gl::glFramebufferTexture = &framebufferTexture;
    gl::glDrawBuffers = &drawBuffers;
    gl::glCheckFramebufferStatus = &checkFramebufferStatus;
    gl::glClear = &clearBuffers;
    gl::glViewport = &viewport;
    gl::glEnable = &enable;
}

// Only the pointer is cleared here. The slots still hold the fakes, which need a living recorder.
GLDrawRecorder::~GLDrawRecorder() {
    activeDrawRecorder() = nullptr;
}

// Uploads of 0.5 to location 3, 1 to location 4 and 0.75 to location 3 give {0.5, 0.75} for
// location 3. A location never written gives an empty vector.
std::vector<float> GLDrawRecorder::floatsAt(GLint location) const {
    std::vector<float> values;
    for (const FloatUpload& upload : floatUploads_)
        if (upload.location == location) values.push_back(upload.value);
    return values;
}

// Dereferences without a check, so a fake may run only while a recorder lives.
GLDrawRecorder& GLDrawRecorder::drawing() {
    return *activeDrawRecorder();
}

// The comma fold runs left to right, and the separator is empty until the first argument is
// written, so 1 and 2 become "(1, 2)".
template <typename... Args>
void GLDrawRecorder::log(const char* name, const Args&... args) {
    std::string call = std::string(name) + "(";
    // With no arguments the fold is empty and nothing reads this variable, hence the attribute.
    [[maybe_unused]] const char* separator = "";
    ((call += separator, call += argumentText(args), separator = ", "), ...);
    drawing().recordCall(call + ")");
}

void GLDrawRecorder::genBuffers(GLsizei count, GLuint* buffers) {
    log("glGenBuffers", count);
    // Names go on from call to call: asking for two gives 1 and 2, and asking for one more gives
    // 3.
    for (GLsizei i = 0; i < count; ++i) buffers[i] = drawing().nextBufferName_++;
}

void GLDrawRecorder::deleteBuffers(GLsizei count, const GLuint* buffers) {
    // The temporary string lives until the whole statement ends, so the pointer stays valid inside
    // log. Passing the string itself would pick the number template, which cannot convert it.
    log("glDeleteBuffers", count, spaceSeparated(count, buffers).c_str());
}

void GLDrawRecorder::bindBuffer(GLenum target, GLuint buffer) {
    log("glBindBuffer", target, buffer);
}

void GLDrawRecorder::bufferData(GLenum target, GLsizeiptr size, const void* data, GLenum usage) {
    // Only the presence of data is logged, since an address would differ between runs.
    log("glBufferData", target, static_cast<long long>(size), data == nullptr ? "null" : "data",
        usage);
}

// Indices are logged signed, so a location of -1 reads as -1.
void GLDrawRecorder::enableVertexAttribArray(GLuint index) {
    log("glEnableVertexAttribArray", static_cast<GLint>(index));
}

void GLDrawRecorder::vertexAttribPointer(GLuint index, GLint size, GLenum type,
                                         GLboolean normalized, GLsizei stride,
                                         const void* pointer) {
    // With a vertex buffer bound the pointer is a byte offset, so it is logged as a number: offset
    // 12 reads "12".
    log("glVertexAttribPointer", static_cast<GLint>(index), size, type,
        static_cast<int>(normalized), stride,
        static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(pointer)));
}

void GLDrawRecorder::uniformMatrix4fv(GLint location, GLsizei count, GLboolean transpose,
                                      const GLfloat* value) {
    log("glUniformMatrix4fv", location, count, static_cast<int>(transpose));
    MatrixUpload upload{location, {}};
    // Copies the floats, so the caller's array may change or go away after the call.
    for (std::size_t i = 0; i < 16; ++i) upload.values[i] = value[i];
    drawing().matrixUploads_.push_back(upload);
}

void GLDrawRecorder::uniform1f(GLint location, GLfloat value) {
    log("glUniform1f", location, value);
    // Keeps the exact value, as the logged text is rounded to six digits.
    drawing().floatUploads_.push_back({location, value});
}

void GLDrawRecorder::uniform1i(GLint location, GLint value) {
    log("glUniform1i", location, value);
}

void GLDrawRecorder::drawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
    log("glDrawElements", mode, count, type,
        static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(indices)));
}

void GLDrawRecorder::drawArrays(GLenum mode, GLint first, GLsizei count) {
    log("glDrawArrays", mode, first, count);
}

void GLDrawRecorder::genTextures(GLsizei count, GLuint* textures) {
    log("glGenTextures", count);
    for (GLsizei i = 0; i < count; ++i) textures[i] = drawing().nextTextureName_++;
}

void GLDrawRecorder::texImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width,
                                GLsizei height, GLint border, GLenum format, GLenum type,
                                const void* pixels) {
    log("glTexImage2D", target, level, internalFormat, width, height, border, format, type,
        pixels == nullptr ? "null" : "data");
}

void GLDrawRecorder::genFramebuffers(GLsizei count, GLuint* framebuffers) {
    log("glGenFramebuffers", count);
    // Unlike buffers and textures, names start again at 7 on each call: a count of two gives 7 and
    // 8.
    for (GLsizei i = 0; i < count; ++i) framebuffers[i] = FramebufferName + static_cast<GLuint>(i);
}

void GLDrawRecorder::bindFramebuffer(GLenum target, GLuint framebuffer) {
    log("glBindFramebuffer", target, framebuffer);
}

void GLDrawRecorder::framebufferTexture(GLenum target, GLenum attachment, GLuint texture,
                                        GLint level) {
    log("glFramebufferTexture", target, attachment, texture, level);
}

void GLDrawRecorder::drawBuffers(GLsizei count, const GLenum* buffers) {
    // GLenum and GLuint are both unsigned int, so the helper for names also prints enums.
    log("glDrawBuffers", count, spaceSeparated(count, buffers).c_str());
}

GLenum GLDrawRecorder::checkFramebufferStatus(GLenum target) {
    log("glCheckFramebufferStatus", target);
    // The answer does not depend on what was attached or bound before.
    return drawing().framebufferStatus_;
}

void GLDrawRecorder::clearBuffers(GLbitfield mask) {
    log("glClear", mask);
}

void GLDrawRecorder::viewport(GLint x, GLint y, GLsizei width, GLsizei height) {
    log("glViewport", x, y, width, height);
}

void GLDrawRecorder::enable(GLenum capability) {
    log("glEnable", capability);
}

}  // namespace veltarion::fakes
