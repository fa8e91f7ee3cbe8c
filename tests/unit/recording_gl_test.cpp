// The generated recording backend that the drawing tests and the benchmark run on.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "gl/recording_gl.h"
#include "gl/gl_loader.h"

namespace veltarion {
namespace {

using gl::RecordingGL;

// Checks the recording backend through the global gl:: functions: while a RecordingGL lives, calls
// to them land in it, so the calling code needs no reference to the object. Each call is answered
// by the function set in `answers`, or by zero or null where none is set, and is logged unless the
// log is off. The object must be built before the first call, and its destruction puts the earlier
// entry points back.
TEST(RecordingGL, LogsEveryCallWithItsArgumentsInOrder) {
    RecordingGL recording;
    gl::glViewport(0, 0, 640, 480);
    gl::glUniform1f(7, 2.5f);
    gl::glBindTexture(GL_TEXTURE_2D, 7);
    gl::glGetUniformLocation(3, "iTime");
    gl::glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);

    const std::vector<std::string> expected = {
        "glViewport(0, 0, 640, 480)",
        "glUniform1f(7, 2.5)",
        "glBindTexture(" + std::to_string(GL_TEXTURE_2D) + ", 7)",
        "glGetUniformLocation(3, iTime)",
        "glDrawElements(4, 6, " + std::to_string(GL_UNSIGNED_INT) + ", null)",
    };
    EXPECT_EQ(recording.callTexts(), expected);
    // The log also keeps typed arguments, numbered from zero: call 1 is glUniform1f, with integer
    // 7 and real 2.5, a value a float holds exactly, so plain equality works.
    const gl::RecordedCall& uniform = recording.calls()[1];
    EXPECT_EQ(uniform.integer(0), 7);
    EXPECT_EQ(uniform.real(1), 2.5);
    EXPECT_EQ(recording.calls()[3].textAt(1), "iTime");
    EXPECT_EQ(recording.callsTo("glBindTexture").size(), 1u);
}

TEST(RecordingGL, AnswersWithWhatTheTestSetAndZeroOtherwise) {
    RecordingGL recording;
    EXPECT_EQ(gl::glCreateProgram(), 0u);
    EXPECT_EQ(gl::glGetString(GL_VERSION), nullptr);

    recording.answers.glCreateProgram = [] { return 42u; };
    recording.answers.glGenBuffers = [](GLsizei count, GLuint* names) {
        for (GLsizei i = 0; i < count; ++i) names[i] = 100 + static_cast<GLuint>(i);
    };
    EXPECT_EQ(gl::glCreateProgram(), 42u);
    GLuint names[2] = {};
    gl::glGenBuffers(2, names);
    EXPECT_EQ(names[0], 100u);
    EXPECT_EQ(names[1], 101u);
    // Answered calls are logged too.
    EXPECT_EQ(recording.callsTo("glCreateProgram").size(), 2u);
}

TEST(RecordingGL, CoversEveryEntryPointAndRestoresTheTable) {
    const OpenGLEntryPointSnapshot before = saveOpenGLEntryPoints();
    {
        // The inner scope destroys the recorder before the second snapshot; compared while it
        // lived, the table would still hold the recorder's functions.
        RecordingGL recording;
        for (const gl::EntryPoint& entry : gl::EntryPoints)
            EXPECT_NE(readOpenGLEntryPoint(entry), nullptr) << entry.name;
    }
    EXPECT_EQ(saveOpenGLEntryPoints(), before);
}

TEST(RecordingGL, WithoutALogStillAnswers) {
    RecordingGL quiet(RecordingGL::Log::Off);
    quiet.answers.glCheckFramebufferStatus = [](GLenum) -> GLenum {
        return GL_FRAMEBUFFER_COMPLETE;
    };
    gl::glClear(GL_COLOR_BUFFER_BIT);
    EXPECT_EQ(gl::glCheckFramebufferStatus(GL_FRAMEBUFFER),
              static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    EXPECT_TRUE(quiet.calls().empty());
}

}  // namespace
}  // namespace veltarion
