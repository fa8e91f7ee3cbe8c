// Shader programs built by the real driver (Mesa): a good pair links and answers its
// locations; a broken shader, or a pair that does not link, ends through the failure screen
// with its fixed message and the driver's log, no box, then exits.
#include <gtest/gtest.h>

#include "gl/gl_context_test.h"

#ifndef GLFW_INCLUDE_NONE
#define GLFW_INCLUDE_NONE
#endif
#include <GLFW/glfw3.h>

#include <string>
#include <vector>

#include "gl/entry_points.h"
#include "gl/gl_loader.h"
#include "platform/platform.h"
#include "support/seam_recorder.h"
#include "render/program_registry.h"

namespace veltarion {
namespace {

using platform::ResourceOverlay;

constexpr int VertexId = 981;
constexpr int FragmentId = 982;
const char* const GoodVertex =
    "#version 110\nattribute vec3 position;\nuniform float iTime;\n"
    "void main() { gl_Position = vec4(position * iTime, 1.0); }\n~";
const char* const GoodFragment =
    "#version 110\nuniform float renderMode;\n"
    "void main() { gl_FragColor = vec4(renderMode); }\n~";
const char* const BrokenShader = "#version 110\nvoid main() { this is not glsl }\n~";
// Each compiles; linked together the fragment stage reads a varying the vertex stage lacks.
const char* const UnmatchedFragment =
    "#version 110\nvarying vec3 notWritten;\n"
    "void main() { gl_FragColor = vec4(notWritten, 1.0); }\n~";

class ShaderProgramInContext : public GLContextTest {
  protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(openContext(32, 32, "shader program test")); }
    // The overlay is static state that outlives the fixture, so it is emptied before a later test
    // can read these texts.
    void TearDown() override {
        ResourceOverlay::clear();
        closeContext();
    }

    // Records message boxes and exit requests, so that a failed build still returns to the test.
    fakes::SeamRecorder seams_;
};

TEST_F(ShaderProgramInContext, GoodShadersLinkAndAnswerLocations) {
    ResourceOverlay::set("TEXTFILE", VertexId, GoodVertex);
    ResourceOverlay::set("TEXTFILE", FragmentId, GoodFragment);
    ProgramRegistry registry;
    registry.add("BackgroundProgram", VertexId, FragmentId);
    GLFWProgram* program = registry.find("BackgroundProgram");
    ASSERT_NE(program, nullptr);
    EXPECT_TRUE(seams_.quiet());

    GLint linked = GL_FALSE;
    gl::glGetProgramiv(program->programObject(), GL_LINK_STATUS, &linked);
    EXPECT_EQ(linked, GL_TRUE);
    EXPECT_GE(program->uniformLocation("iTime"), 0);
    EXPECT_GE(program->uniformLocation("renderMode"), 0);
    // GL answers -1 for a name that is no active uniform; 0 is a valid location, hence the >= 0
    // checks above.
    EXPECT_EQ(program->uniformLocation("notAUniform"), -1);
    EXPECT_GE(program->attributeLocation("position"), 0);

    registry.use("BackgroundProgram");
    GLint current = 0;
    gl::glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(static_cast<GLuint>(current), program->programObject());
}

TEST_F(ShaderProgramInContext, BrokenProgramShowsItsFailureWithTheDriverLogAndExits) {
    struct Case {
        const char* vertex;
        const char* fragment;
        const char* reason;  // how the reason starts; the driver's log follows
    };
    for (const Case& c : {Case{BrokenShader, GoodFragment,
                               "Shader does not compile: Vertex shader compilation error: "},
                          Case{GoodVertex, BrokenShader,
                               "Shader does not compile: Fragment shader compilation error: "},
                          Case{GoodVertex, UnmatchedFragment,
                               "Shader does not link: Shader program link error: "}}) {
        SCOPED_TRACE(c.reason);
        seams_.clear();
        ResourceOverlay::set("TEXTFILE", VertexId, c.vertex);
        ResourceOverlay::set("TEXTFILE", FragmentId, c.fragment);
        GLFWProgram broken(VertexId, FragmentId);
        EXPECT_TRUE(seams_.boxes().empty());
        const std::vector<std::string> reasons = seams_.screenReasons();
        ASSERT_EQ(reasons.size(), 1u);
        EXPECT_EQ(reasons[0].rfind(c.reason, 0), 0u) << reasons[0];
        EXPECT_GT(reasons[0].size(), std::string(c.reason).size()) << "the driver's log";
        EXPECT_EQ(seams_.exitCodes(), std::vector<int>{0});
    }
}

}  // namespace
}  // namespace veltarion
