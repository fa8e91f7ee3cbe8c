#include "support/fake_gl.h"

#include <algorithm>
#include <cstring>

namespace veltarion::fakes {

namespace {

// Hands out `count` names from `next` on.
void handOut(GLuint& next, GLsizei count, GLuint* names) {
    // `next` is a reference, so numbering carries on between calls: from 5, a request for two
    // writes 5 and 6 and leaves 7.
    for (GLsizei i = 0; i < count; ++i) names[i] = next++;
}

}  // namespace

// The listener and the answers capture `this`. That pointer stays valid because the SeamRecorder
// member can be neither copied nor moved, which fixes this object in place too.
FakeGL::FakeGL()
    : seams_([this](const std::string& event, const std::string& details) {
          note({event, {details}});
      }) {
    answerObjects();
    answerShaders();
    answerUploads();
}

void FakeGL::answerObjects() {
    answers.glCreateProgram = [] { return ProgramName; };
    answers.glGenBuffers = [this](GLsizei n, GLuint* names) { handOut(nextBuffer_, n, names); };
    answers.glGenTextures = [this](GLsizei n, GLuint* names) { handOut(nextTexture_, n, names); };
    answers.glGenFramebuffers = [this](GLsizei n, GLuint* names) {
        handOut(nextFramebuffer_, n, names);
    };
    answers.glDeleteBuffers = [this](GLsizei n, const GLuint* names) {
        deletedBuffers_.insert(deletedBuffers_.end(), names, names + n);
    };
    answers.glDrawBuffers = [this](GLsizei n, const GLenum* buffers) {
        drawBufferLists_.emplace_back(buffers, buffers + n);
    };
    // Must follow the plain form's assignment, whose answer it takes over. Both forms draw names
    // from the same counter, so they never hand out the same one.
    answers.glGenFramebuffersEXT = answers.glGenFramebuffers;
    answers.glCheckFramebufferStatus = [this](GLenum) { return framebufferStatus_; };
    answers.glCheckFramebufferStatusEXT = answers.glCheckFramebufferStatus;
    answers.glGetString = [this](GLenum name) -> const GLubyte* {
        const std::string* text = name == GL_VERSION                    ? &contextStrings_[0]
                                  : name == GL_SHADING_LANGUAGE_VERSION ? &contextStrings_[1]
                                  : name == GL_EXTENSIONS               ? &contextStrings_[2]
                                                                        : nullptr;
        if (text == nullptr || text->empty()) return nullptr;
        // The pointer leads into contextStrings_, so a later setContextStrings can invalidate it.
        return reinterpret_cast<const GLubyte*>(text->c_str());
    };
    answers.glGetUniformLocation = [this](GLuint, const GLchar* name) {
        const auto found = uniformLocations_.find(name);
        return found == uniformLocations_.end() ? -1 : found->second;
    };
    answers.glGetAttribLocation = [this](GLuint, const GLchar* name) {
        const auto found = attributeLocations_.find(name);
        return found == attributeLocations_.end() ? -1 : found->second;
    };
}

void FakeGL::answerShaders() {
    answers.glCreateShader = [this](GLenum type) {
        shaderTypes_[nextShader_] = type;
        return nextShader_++;
    };
    answers.glShaderSource = [this](GLuint, GLsizei count, const GLchar* const* strings,
                                    const GLint*) {
        for (GLsizei i = 0; i < count; ++i) shaderSources_.emplace_back(strings[i]);
    };
    answers.glGetShaderiv = [this](GLuint shader, GLenum parameter, GLint* value) {
        if (parameter == GL_COMPILE_STATUS) {
            const auto status = compileStatus_.find(shaderTypes_[shader]);
            *value = status == compileStatus_.end() ? GL_TRUE : status->second;
        } else if (parameter == GL_INFO_LOG_LENGTH) {
            // As OpenGL counts it: with the terminator, 0 for no log.
            *value = infoLog_.empty() ? 0 : static_cast<GLint>(infoLog_.size() + 1);
        }
    };
    answers.glGetShaderInfoLog = [this](GLuint, GLsizei maxLength, GLsizei* length, GLchar* log) {
        if (maxLength <= 0) return;
        const std::size_t copied =
            std::min(infoLog_.size(), static_cast<std::size_t>(maxLength - 1));
        std::memcpy(log, infoLog_.data(), copied);
        log[copied] = '\0';
        if (length != nullptr) *length = static_cast<GLsizei>(copied);
    };
    answers.glGetProgramiv = [this](GLuint, GLenum parameter, GLint* value) {
        if (parameter == GL_LINK_STATUS) {
            *value = linkStatus_;
        } else if (parameter == GL_INFO_LOG_LENGTH) {
            *value = infoLog_.empty() ? 0 : static_cast<GLint>(infoLog_.size() + 1);
        }
    };
    answers.glGetProgramInfoLog = answers.glGetShaderInfoLog;
}

void FakeGL::answerUploads() {
    answers.glTexSubImage2D = [this](GLenum, GLint, GLint, GLint, GLsizei width, GLsizei height,
                                     GLenum format, GLenum type, const void* pixels) {
        // Cleared before the checks, so an upload in another format leaves an empty list instead
        // of the previous texels.
        uploadedTexels_.clear();
        if (type != GL_FLOAT || format != GL_RGBA || pixels == nullptr || width <= 0 || height <= 0)
            return;
        const float* first = static_cast<const float*>(pixels);
        // Four floats per texel: a 2 x 2 upload reads 16. Widening before multiplying keeps the
        // product out of int range limits.
        uploadedTexels_.assign(
            first, first + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    };
    answers.glUniformMatrix4fv = [this](GLint location, GLsizei, GLboolean, const GLfloat* values) {
        // Keeps the first matrix of the call, copied so that it outlives the caller's array.
        MatrixUpload upload{location, {}};
        std::copy(values, values + 16, upload.values.begin());
        matrixUploads_.push_back(upload);
    };
}

std::vector<float> FakeGL::floatsAt(GLint location) const {
    std::vector<float> values;
    // Works from the log itself, so calls made before clearAll no longer count.
    for (const gl::RecordedCall& call : calls())
        if (call.name == "glUniform1f" && call.integer(0) == location)
            values.push_back(static_cast<float>(call.real(1)));
    return values;
}

// Name counters, shader types, configured answers and the recorder's boxes and exit codes stay: if
// texture 5 was handed out before, the next is still 6.
void FakeGL::clearAll() {
    clear();
    shaderSources_.clear();
    uploadedTexels_.clear();
    matrixUploads_.clear();
    deletedBuffers_.clear();
    drawBufferLists_.clear();
}

}  // namespace veltarion::fakes
