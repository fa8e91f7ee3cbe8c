// The program registry: programs by name, the first registration wins, unknown names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/platform.h"
#include "render/program_registry.h"
#include "support/fake_gl.h"

namespace veltarion {
namespace {

using fakes::FakeGL;
using platform::ResourceOverlay;

// Supplies two shader texts as overlay resources 911 and 912 and records the OpenGL calls made
// while the registry works on them. The overlay is static, so it is cleared after each test.
class ProgramRegistryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The texts differ by one blank, which lets a test tell which one was used first. The
        // closing "~" does not reach OpenGL: the expected shader sources end before it.
        ResourceOverlay::set("TEXTFILE", 911, "void main() {}~");
        ResourceOverlay::set("TEXTFILE", 912, "void main() { }~");
    }
    void TearDown() override { ResourceOverlay::clear(); }

    // Declared before the registry, so it is constructed first and destroyed last and is still
    // there while the registry is destroyed.
    FakeGL recorder;
    ProgramRegistry registry;
};

TEST_F(ProgramRegistryTest, AddBuildsTheProgramAndFindReturnsIt) {
    registry.add("BackgroundProgram", 911, 912);
    EXPECT_EQ(recorder.callsTo("glLinkProgram").size(), 1u);
    EXPECT_EQ(recorder.shaderSources(),
              (std::vector<std::string>{"void main() {}", "void main() { }"}));

    GLFWProgram* found = registry.find("BackgroundProgram");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->programObject(), FakeGL::ProgramName);
    EXPECT_EQ(registry.find("BackgroundProgram"), found);
}

TEST_F(ProgramRegistryTest, UnknownNamesFindNothingAndCallNothing) {
    registry.add("BackgroundProgram", 911, 912);
    // Drops the calls made by building the program, so an empty record proves that the lookups and
    // the use of an unknown name made none.
    recorder.clear();
    EXPECT_EQ(registry.find("ForegroundProgram"), nullptr);
    // Names are compared with their case.
    EXPECT_EQ(registry.find("backgroundprogram"), nullptr);
    registry.use("ForegroundProgram");
    EXPECT_TRUE(recorder.calls().empty());
    EXPECT_NE(registry.find("BackgroundProgram"), nullptr);
}

TEST_F(ProgramRegistryTest, AddingATakenNameKeepsTheFirstProgram) {
    registry.add("BackgroundProgram", 911, 912);
    GLFWProgram* first = registry.find("BackgroundProgram");
    // Fills the first program's location cache, which later serves as evidence that this program
    // was not rebuilt or replaced.
    first->uniformLocation("iTime");

    // The ids are swapped, so this is a different program under the same name.
    registry.add("BackgroundProgram", 912, 911);
    // The second program is still built, with all its compile work.
    EXPECT_EQ(recorder.callsTo("glCreateProgram").size(), 2u);
    EXPECT_EQ(registry.find("BackgroundProgram"), first);
    // The first program's cache survives: no new OpenGL query.
    recorder.clear();
    registry.find("BackgroundProgram")->uniformLocation("iTime");
    EXPECT_TRUE(recorder.calls().empty());
}

TEST_F(ProgramRegistryTest, UseMakesTheNamedProgramCurrent) {
    registry.add("BackgroundProgram", 911, 912);
    recorder.clear();
    registry.use("BackgroundProgram");
    // The whole record is compared, so any additional OpenGL call would fail the test too.
    EXPECT_EQ(
        recorder.callTexts(),
        std::vector<std::string>{"glUseProgram(" + std::to_string(FakeGL::ProgramName) + ")"});
}

}  // namespace
}  // namespace veltarion
