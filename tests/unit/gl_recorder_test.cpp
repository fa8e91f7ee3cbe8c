// The recording fakes that later tests of drawing code rely on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gl_recorder.h"

namespace veltarion {
namespace {

// The calls go through the global pointers, just as drawing code makes them, so this also checks
// that the constructor installed the fakes.
TEST(GLRecorder, RecordsCallsThroughTheTableInOrder) {
    fakes::GLRecorder recorder;
    gl::glViewport(0, 0, 640, 480);
    gl::glEnable(GL_CULL_FACE);
    gl::glBindTexture(GL_TEXTURE_2D, 7);
    gl::glClear(GL_COLOR_BUFFER_BIT);

    // The recorder writes enums as decimal numbers: GL_TEXTURE_2D is 3553, so the third call reads
    // "glBindTexture(3553, 7)".
    const std::vector<std::string> expected = {
        "glViewport(0, 0, 640, 480)",
        "glEnable(" + std::to_string(GL_CULL_FACE) + ")",
        "glBindTexture(" + std::to_string(GL_TEXTURE_2D) + ", 7)",
        "glClear(" + std::to_string(GL_COLOR_BUFFER_BIT) + ")",
    };
    EXPECT_EQ(recorder.calls(), expected);
}

TEST(GLRecorder, LeavesOtherSlotsNullAndRestoresTheTable) {
    // Taken before the recorder exists and compared after the inner block has destroyed it, so
    // only a full restore passes.
    const OpenGLEntryPointSnapshot before = saveOpenGLEntryPoints();
    {
        fakes::GLRecorder recorder;
        EXPECT_NE(gl::glClear, nullptr);
        EXPECT_EQ(gl::glDrawElements, nullptr);
        EXPECT_EQ(gl::glTexStorage2D, nullptr);
    }
    EXPECT_EQ(saveOpenGLEntryPoints(), before);
}

}  // namespace
}  // namespace veltarion
