// Building a shader program: the OpenGL calls and their order (the order is the behaviour
// here: the program exists before any shader, the vertex shader is compiled and checked
// first, a failure reports and exits before anything else), the location cache, and the
// compile- and link-failure paths, against the fake driver.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "render/glfw_program.h"
#include "support/fake_gl.h"

namespace veltarion {
namespace {

using fakes::FakeGL;
using platform::ResourceOverlay;

// Resource ids under which the fixture stores the two shader texts; the program is built from
// these ids, not from the texts.
constexpr int VertexTextId = 901;
constexpr int FragmentTextId = 902;
const std::string VertexText = "void main() { gl_Position = vec4(0.0); }\n";
const std::string FragmentText = "void main() { gl_FragColor = vec4(1.0); }\n";
// 43 characters long, so the expected buffer limit in failureCalls is 44.
const std::string CompileLog = "0:1(6): error: syntax error, unexpected '('";

// Enums appear in the call log as decimal numbers, so GL_VERTEX_SHADER is expected as 35633.
std::string n(GLenum value) {
    return std::to_string(value);
}

// The calls that create, feed, compile and check one shader.
std::vector<std::string> compileCalls(GLenum type, GLuint shader) {
    const std::string name = std::to_string(shader);
    // Pointers are expected as "data" or "null", since their values change from run to run. The
    // null at the end of glShaderSource means that the one text is passed without a length.
    return {"glCreateShader(" + n(type) + ")", "glShaderSource(" + name + ", 1, data, null)",
            "glCompileShader(" + name + ")",
            "glGetShaderiv(" + name + ", " + n(GL_COMPILE_STATUS) + ", data)"};
}

// No box: the failure screen with the fixed message and the driver's log, then exit 0.
std::vector<std::string> failureCalls(GLuint shader, const std::string& message) {
    const std::string name = std::to_string(shader);
    const std::string limit = std::to_string(CompileLog.size() + 1);
    return {"glGetShaderiv(" + name + ", " + n(GL_INFO_LOG_LENGTH) + ", data)",
            "glGetShaderInfoLog(" + name + ", " + limit + ", null, data)",
            "glDeleteShader(" + name + ")",
            "screen(Shader does not compile: " + message + ": " + CompileLog + ")", "exit(0)"};
}

// Joins the stages into one flat list, so a single comparison checks the order across stages as
// well as inside them.
std::vector<std::string> concat(std::vector<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// A new fixture is made for each test and its recorder is built before SetUp, so the fake driver
// is in place before any program is constructed.
class GLFWProgramTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A shader text ends at its first '~'. The words behind it are there to show that neither
        // they nor the marker reach glShaderSource.
        ResourceOverlay::set("TEXTFILE", VertexTextId, VertexText + "~ignored after the marker");
        ResourceOverlay::set("TEXTFILE", FragmentTextId, FragmentText + "~");
    }
    // The overlay is set through static calls and does not go away with the fixture, so it is
    // emptied here or the texts would stay for the next test.
    void TearDown() override { ResourceOverlay::clear(); }

    FakeGL recorder;
    // The tests expect shader names in creation order, so the vertex shader has the first name and
    // the fragment shader the next.
    const GLuint vertexShader = FakeGL::FirstShaderName;
    const GLuint fragmentShader = FakeGL::FirstShaderName + 1;
    const std::string program = std::to_string(FakeGL::ProgramName);
};

TEST_F(GLFWProgramTest, CreatesProgramFirstThenCompilesVertexThenFragmentThenLinks) {
    GLFWProgram built(VertexTextId, FragmentTextId);

    const std::vector<std::string> expected = concat({
        {"glCreateProgram()"},
        compileCalls(GL_VERTEX_SHADER, vertexShader),
        compileCalls(GL_FRAGMENT_SHADER, fragmentShader),
        {"glAttachShader(" + program + ", " + std::to_string(vertexShader) + ")",
         "glAttachShader(" + program + ", " + std::to_string(fragmentShader) + ")",
         "glLinkProgram(" + program + ")",
         "glGetProgramiv(" + program + ", " + n(GL_LINK_STATUS) + ", data)"},
    });
    EXPECT_EQ(recorder.callTexts(), expected);
    EXPECT_EQ(recorder.shaderSources(), (std::vector<std::string>{VertexText, FragmentText}));
    EXPECT_EQ(built.programObject(), FakeGL::ProgramName);

    recorder.clear();
    built.use();
    EXPECT_EQ(recorder.callTexts(), std::vector<std::string>{"glUseProgram(" + program + ")"});
}

TEST_F(GLFWProgramTest, SourceBuffersHoldATextOfFullCapacity) {
    // The 'y' is one character past the capacity and must be cut off, although the marker comes
    // only after it.
    const std::string longest(TextResourceCapacity, 'x');
    ResourceOverlay::set("TEXTFILE", VertexTextId, longest + "y~");
    GLFWProgram built(VertexTextId, FragmentTextId);
    // Asserted rather than expected, because the next line indexes the list.
    ASSERT_EQ(recorder.shaderSources().size(), 2u);
    EXPECT_EQ(recorder.shaderSources()[0], longest);
    EXPECT_EQ(GLFWProgram::SourceBufferBytes, 16388);
}

TEST_F(GLFWProgramTest, CompileFailureShowsLogThenMessageDeletesShaderAndExits) {
    struct Case {
        GLenum failingType;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        // The fragment shader is never created or compiled after a vertex failure.
        {GL_VERTEX_SHADER, concat({{"glCreateProgram()"},
                                   compileCalls(GL_VERTEX_SHADER, vertexShader),
                                   failureCalls(vertexShader, "Vertex shader compilation error")})},
        {GL_FRAGMENT_SHADER,
         concat({{"glCreateProgram()"},
                 compileCalls(GL_VERTEX_SHADER, vertexShader),
                 compileCalls(GL_FRAGMENT_SHADER, fragmentShader),
                 failureCalls(fragmentShader, "Fragment shader compilation error")})},
    };
    for (const Case& failure : cases) {
        SCOPED_TRACE(failure.failingType);
        // Built while the fixture's recorder still lives, this fake takes the calls of its own
        // round. A new one for each case starts with an empty log and the same first shader name.
        FakeGL failing;
        failing.setCompileStatus(failure.failingType, GL_FALSE);
        failing.setInfoLog(CompileLog);
        // The replaced exit returns; the constructor must stop there without linking.
        GLFWProgram broken(VertexTextId, FragmentTextId);
        // Nothing may follow "exit(0)" in the list, which shows that no shader was attached and
        // nothing linked.
        EXPECT_EQ(failing.callTexts(), failure.expected);
    }
}

TEST_F(GLFWProgramTest, EmptyInfoLogLeavesTheFixedMessageAlone) {
    recorder.setCompileStatus(GL_VERTEX_SHADER, GL_FALSE);
    GLFWProgram broken(VertexTextId, FragmentTextId);
    EXPECT_EQ(recorder.callTexts("screen"),
              std::vector<std::string>{
                  "screen(Shader does not compile: Vertex shader compilation error)"});
    EXPECT_TRUE(recorder.callTexts("box").empty());
    EXPECT_EQ(recorder.callTexts("glGetShaderInfoLog"),
              std::vector<std::string>{"glGetShaderInfoLog(" + std::to_string(vertexShader) +
                                       ", 0, null, data)"});
}

// Today's drivers link what compiled, but a broken one may not: that must end with its log,
// not leave a program that draws a silent black screen.
TEST_F(GLFWProgramTest, LinkFailureReportsTheProgramLogAndExits) {
    const std::string linkLog = "error: fragment shader varying missing not written\n";
    recorder.setLinkStatus(GL_FALSE);
    recorder.setInfoLog(linkLog);
    GLFWProgram broken(VertexTextId, FragmentTextId);

    const std::vector<std::string> calls = recorder.callTexts();
    const std::vector<std::string> tail(calls.end() - std::min<std::size_t>(calls.size(), 6),
                                        calls.end());
    const std::string limit = std::to_string(linkLog.size() + 1);
    EXPECT_EQ(tail, (std::vector<std::string>{
                        "glLinkProgram(" + program + ")",
                        "glGetProgramiv(" + program + ", " + n(GL_LINK_STATUS) + ", data)",
                        "glGetProgramiv(" + program + ", " + n(GL_INFO_LOG_LENGTH) + ", data)",
                        "glGetProgramInfoLog(" + program + ", " + limit + ", null, data)",
                        "screen(Shader does not link: Shader program link error: error: "
                        "fragment shader varying missing not written)",
                        "exit(0)"}));
    EXPECT_TRUE(recorder.callTexts("box").empty());
}

TEST_F(GLFWProgramTest, EachLocationNameIsAskedOfOpenGLOnce) {
    recorder.setUniformLocation("iTime", 4);
    recorder.setAttributeLocation("position", 0);
    // The same name with another location as an attribute: if 9 ever came back, the attribute
    // lookup would have asked OpenGL instead of the cache.
    recorder.setAttributeLocation("iTime", 9);
    GLFWProgram built(VertexTextId, FragmentTextId);
    recorder.clear();

    EXPECT_EQ(built.uniformLocation("iTime"), 4);
    EXPECT_EQ(built.uniformLocation("iTime"), 4);
    // Unknown names give -1, and -1 is cached like any other answer.
    EXPECT_EQ(built.uniformLocation("notAUniform"), -1);
    EXPECT_EQ(built.uniformLocation("notAUniform"), -1);
    EXPECT_EQ(built.attributeLocation("position"), 0);
    EXPECT_EQ(built.attributeLocation("position"), 0);
    // One cache for both kinds: the uniform's answer is kept for the attribute lookup.
    EXPECT_EQ(built.attributeLocation("iTime"), 4);
    // The other direction: "position" is not set as a uniform, so a fresh question would give -1
    // instead of the cached 0.
    EXPECT_EQ(built.uniformLocation("position"), 0);

    // Eight lookups, three calls: one for each different name, made by whichever kind of lookup
    // came first.
    const std::vector<std::string> expected = {
        "glGetUniformLocation(" + program + ", iTime)",
        "glGetUniformLocation(" + program + ", notAUniform)",
        "glGetAttribLocation(" + program + ", position)",
    };
    EXPECT_EQ(recorder.callTexts(), expected);
}

TEST_F(GLFWProgramTest, ProgramsKeepSeparateCaches) {
    recorder.setUniformLocation("renderMode", 7);
    GLFWProgram first(VertexTextId, FragmentTextId);
    GLFWProgram second(VertexTextId, FragmentTextId);
    recorder.clear();
    EXPECT_EQ(first.uniformLocation("renderMode"), 7);
    EXPECT_EQ(second.uniformLocation("renderMode"), 7);
    // A cache shared by both programs would answer the second lookup without a call and leave only
    // one here.
    EXPECT_EQ(recorder.callsTo("glGetUniformLocation").size(), 2u);
}

}  // namespace
}  // namespace veltarion
