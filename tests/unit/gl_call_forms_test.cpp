// Which form of each step a context gets, read from its version and extension strings, and the
// calls each form makes for the off-screen square and the noise texture.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "gl/call_forms.h"
#include "gl/context_capabilities.h"
#include "gl/framebuffer_steps.h"
#include "render/bitmap_texture.h"
#include "scene/offscreen_target.h"
#include "support/fake_gl.h"

namespace veltarion {
namespace {

using fakes::FakeGL;

// The text must begin with digits, a dot and more digits, and whatever follows the second number
// is ignored. Each number is read whole, so "4.60" gives minor 60, not 6. A word in front, or a
// missing number on either side of the dot, gives no version at all rather than a partial one.
TEST(OpenGLVersionText, LeadingMajorAndMinorOnly) {
    struct Case {
        const char* text;
        std::optional<OpenGLVersion> expected;
    };
    const Case cases[] = {
        {"2.1 Mesa 22.3.6", OpenGLVersion{2, 1}},
        {"4.6 (Compatibility Profile) Mesa 22.3.6", OpenGLVersion{4, 6}},
        {"3.1.0 - Build 9.17.10.4229", OpenGLVersion{3, 1}},
        {"4.60 NVIDIA 535.104", OpenGLVersion{4, 60}},
        {"10.2", OpenGLVersion{10, 2}},
        {"OpenGL ES 3.2 Mesa 22.3.6", std::nullopt},
        {"", std::nullopt},
        {"2", std::nullopt},
        {"2.", std::nullopt},
        {".1", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parseOpenGLVersion(c.text), c.expected) << c.text;
    }
}

// The first extension name contains "GL_EXT_framebuffer_object" as a prefix, so a plain substring
// search would wrongly report the shorter name. The extra spaces around the names must not turn
// the empty name into an offered extension.
TEST(OpenGLCapabilitiesTest, ExtensionsAreWholeNames) {
    const OpenGLCapabilities context("2.1", "1.20",
                                     "  GL_EXT_framebuffer_object_ext GL_ARB_texture_float  ");
    EXPECT_TRUE(context.offers("GL_ARB_texture_float"));
    EXPECT_TRUE(context.offers("GL_EXT_framebuffer_object_ext"));
    EXPECT_FALSE(context.offers("GL_EXT_framebuffer_object"));
    EXPECT_FALSE(context.offers("GL_ARB_texture"));
    EXPECT_FALSE(context.offers(""));
    // The comparison is inclusive: 2.1 counts as at least 2.1.
    EXPECT_TRUE(context.atLeast(2, 1));
    EXPECT_FALSE(context.atLeast(3, 0));
}

// Addresses are not proof: the tests below hand out every address unless it is listed.
std::set<std::string, std::less<>> gMissingEntryPoints;
// Looks the name up at the moment of the call, so a case has to fill the set before it asks for
// the forms. The set's transparent comparison lets a string_view be searched without building a
// string.
bool loadedUnlessMissing(std::string_view name) {
    return !gMissingEntryPoints.contains(name);
}

TEST(OpenGLFormsChoice, NewestFormTheStringsReportAndTheTableHolds) {
    struct Case {
        const char* label;
        const char* version;
        const char* extensions;
        // Names the loader denies for this row, whatever the version and extension strings
        // promise.
        std::set<std::string, std::less<>> missing;
        OpenGLForms expected;
    };
    using enum FramebufferCalls;
    using enum ColorAttachment;
    using enum TextureAllocation;
    using enum NoiseTexels;
    // Each expected value lists framebuffer calls, colour attachment, texture allocation and noise
    // texels. The steps fall back separately: 4.6 without glTexStorage2D loses only immutable
    // storage and keeps the rest. The framebuffer calls stand or fall as a group, though: a
    // missing glGenerateMipmap moves a 3.0 context to the EXT set while its float texels stay.
    const Case cases[] = {
        {"4.6", "4.6 (Compatibility Profile) Mesa 22.3.6", "", {}, NewestOpenGLForms},
        {"3.3 with texture storage",
         "3.3",
         "GL_ARB_texture_storage",
         {},
         {Core, AnyTarget, Immutable, Float32}},
        {"3.1 without texture storage",
         "3.1.0 - Build 9.17.10.4229",
         "",
         {},
         {Core, Texture2D, LevelByLevel, Float32}},
        {"2.1 with the ARB framebuffer object and float textures",
         "2.1",
         "GL_ARB_framebuffer_object GL_ARB_texture_float",
         {},
         {Core, Texture2D, LevelByLevel, Float32}},
        {"2.0 with only the EXT framebuffer object",
         "2.0",
         "GL_EXT_framebuffer_object",
         {},
         OldestOffscreenForms},
        {"2.1 with nothing",
         "2.1 Mesa 22.3.6",
         "GL_ARB_multitexture",
         {},
         {Unavailable, Texture2D, LevelByLevel, Normalized16}},
        {"4.6 whose glTexStorage2D is missing",
         "4.6",
         "",
         {"glTexStorage2D"},
         {Core, AnyTarget, LevelByLevel, Float32}},
        {"4.6 whose glFramebufferTexture is missing",
         "4.6",
         "",
         {"glFramebufferTexture"},
         {Core, Texture2D, Immutable, Float32}},
        {"3.0 without core framebuffer calls falls to EXT",
         "3.0",
         "GL_EXT_framebuffer_object",
         {"glGenerateMipmap"},
         {Extension, Texture2D, LevelByLevel, Float32}},
        {"2.1 advertising EXT without its calls",
         "2.1",
         "GL_EXT_framebuffer_object",
         {"glBindFramebufferEXT"},
         {Unavailable, Texture2D, LevelByLevel, Normalized16}},
        {"EXT names alone do not make a 2.1 context core",
         "2.1",
         "GL_EXT_framebuffer_object",
         {},
         {Extension, Texture2D, LevelByLevel, Normalized16}},
    };
    for (const Case& c : cases) {
        // Replaces the whole set, so names missing in one row do not carry over to the next.
        gMissingEntryPoints = c.missing;
        const OpenGLCapabilities context(c.version, "1.10", c.extensions);
        EXPECT_EQ(chooseOpenGLForms(context, loadedUnlessMissing), c.expected) << c.label;
    }
    // The loop uses EXPECT, so a failing row still reaches this line. An ASSERT there would return
    // early and leave the last row's names in the global set.
    gMissingEntryPoints.clear();
}

// The forms in use for one test, and the previous ones back afterwards.
class FormsFromContext : public ::testing::Test {
  protected:
    // The forms are shared by the whole program, so without this a later test would run with the
    // ones chosen here.
    void TearDown() override { useOpenGLForms(saved_); }

    // The context strings the fake answers, then the choice made from them as the program
    // makes it (every address is there, so the strings alone decide).
    void useContext(const char* version, const char* extensions) {
        // The strings have to be in place before ofCurrentContext reads them in the next
        // statement.
        recorder_.setContextStrings(version, "1.10", extensions);
        useOpenGLForms(chooseOpenGLForms(OpenGLCapabilities::ofCurrentContext(),
                                         [](std::string_view) { return true; }));
        // Drops whatever was recorded while choosing, so the tests can compare complete call lists
        // starting from their own first step.
        recorder_.clearAll();
    }

    // Names in call order without arguments; the tests use callTexts where the arguments matter.
    std::vector<std::string> callNames() const {
        std::vector<std::string> names;
        for (const gl::RecordedCall& call : recorder_.calls()) names.push_back(call.name);
        return names;
    }

    FakeGL recorder_;

  private:
    // Filled when the fixture is constructed, before the test body can call useContext, so it
    // holds the forms from before the test.
    OpenGLForms saved_ = openGLForms();
};

TEST_F(FormsFromContext, TwoPointZeroWithOnlyTheExtFramebufferObject) {
    useContext("2.0", "GL_EXT_framebuffer_object GL_ARB_multitexture");

    const OffscreenTarget target = createOffscreenTarget(1024);
    EXPECT_TRUE(target.complete);
    // The comparison is exact, so an extra or reordered call fails. The texture gets its storage
    // before it is attached, and the status is asked last, once the attachment and draw buffers
    // are set.
    EXPECT_EQ(callNames(),
              (std::vector<std::string>{
                  "glGenFramebuffersEXT", "glBindFramebufferEXT", "glGenTextures", "glBindTexture",
                  "glTexImage2D", "glTexParameteri", "glTexParameteri", "glFramebufferTexture2DEXT",
                  "glDrawBuffers", "glCheckFramebufferStatusEXT"}));
    EXPECT_EQ(recorder_.callTexts("glFramebufferTexture2DEXT"),
              std::vector<std::string>{"glFramebufferTexture2DEXT(36160, 36064, 3553, " +
                                       std::to_string(target.texture) + ", 0)"});

    // Without this the target's own glTexImage2D call would appear among the noise allocations
    // compared below.
    recorder_.clearAll();
    const BitmapTexture noise(223, 256);
    // Eight levels of 16-bit channels, 256 down to 2, then level 0's texels and the mipmaps.
    std::vector<std::string> allocations;
    for (int level = 0, side = 256; level < 8; ++level, side /= 2) {
        // The trailing null means each call only reserves storage; the texels arrive in a separate
        // upload.
        allocations.push_back("glTexImage2D(3553, " + std::to_string(level) + ", " +
                              std::to_string(GL_RGBA16) + ", " + std::to_string(side) + ", " +
                              std::to_string(side) + ", 0, 6408, 5126, null)");
    }
    EXPECT_EQ(recorder_.callTexts("glTexImage2D"), allocations);
    EXPECT_TRUE(recorder_.callTexts("glTexStorage2D").empty());
    // Mipmap generation follows the framebuffer form: the EXT set uses its own suffixed call,
    // once, and never the core one.
    EXPECT_EQ(recorder_.callTexts("glGenerateMipmapEXT").size(), 1u);
    EXPECT_TRUE(recorder_.callTexts("glGenerateMipmap").empty());
}

TEST_F(FormsFromContext, ThreePointOneWithoutTextureStorage) {
    useContext("3.1.0 - Build 9.17.10.4229", "GL_ARB_texture_float");

    const OffscreenTarget target = createOffscreenTarget(512);
    EXPECT_TRUE(target.complete);
    EXPECT_EQ(recorder_.callTexts("glFramebufferTexture2D"),
              std::vector<std::string>{"glFramebufferTexture2D(36160, 36064, 3553, " +
                                       std::to_string(target.texture) + ", 0)"});
    // Empty although glFramebufferTexture2D was just recorded, so callTexts has to match the whole
    // name and not a prefix.
    EXPECT_TRUE(recorder_.callTexts("glFramebufferTexture").empty());

    recorder_.clearAll();
    const BitmapTexture noise(223, 256);
    const std::vector<std::string> allocations = recorder_.callTexts("glTexImage2D");
    // Stops the test here on a wrong count, since front and back of an empty vector are undefined.
    // The last level's side is 256 halved seven times, which is 2.
    ASSERT_EQ(allocations.size(), 8u);
    EXPECT_EQ(allocations.front(), "glTexImage2D(3553, 0, " + std::to_string(GL_RGBA32F) +
                                       ", 256, 256, 0, 6408, 5126, null)");
    EXPECT_EQ(allocations.back(), "glTexImage2D(3553, 7, " + std::to_string(GL_RGBA32F) +
                                      ", 2, 2, 0, 6408, 5126, null)");
    EXPECT_EQ(recorder_.callTexts("glGenerateMipmap").size(), 1u);
}

TEST_F(FormsFromContext, FourPointSixUsesTheNewestCalls) {
    useContext("4.6 (Compatibility Profile) Mesa 22.3.6", "");

    const OffscreenTarget target = createOffscreenTarget(256);
    // This form takes no texture target, so it has one argument fewer than the 2D call in the
    // tests above.
    EXPECT_EQ(recorder_.callTexts("glFramebufferTexture"),
              std::vector<std::string>{"glFramebufferTexture(36160, 36064, " +
                                       std::to_string(target.texture) + ", 0)"});
    recorder_.clearAll();
    const BitmapTexture noise(223, 256);
    // One call reserves all eight levels that the older form allocates one by one.
    EXPECT_EQ(recorder_.callTexts("glTexStorage2D"),
              std::vector<std::string>{"glTexStorage2D(3553, 8, " + std::to_string(GL_RGBA32F) +
                                       ", 256, 256)"});
    EXPECT_TRUE(recorder_.callTexts("glTexImage2D").empty());
}

// Creation gives up before making even the texture, leaving framebuffer name 0 and an incomplete
// target.
TEST_F(FormsFromContext, WithoutFramebufferObjectsNothingIsCreatedAndTheWindowStays) {
    useContext("2.1 Mesa 22.3.6", "GL_ARB_multitexture");

    const OffscreenTarget target = createOffscreenTarget(1024);
    EXPECT_FALSE(target.complete);
    EXPECT_EQ(target.frameBuffer, 0u);
    EXPECT_TRUE(recorder_.calls().empty());
    // Binding and deleting name 0 must also stay silent, because this context has no framebuffer
    // entry points to call.
    bindFramebuffer(0);
    deleteFramebuffer(target.frameBuffer);
    EXPECT_TRUE(recorder_.calls().empty());

    const BitmapTexture noise(223, 256);
    // OpenGL 1.4's automatic mipmaps are switched on before level 0 arrives.
    std::vector<std::string> steps;
    // Keeps only the steps that concern mipmaps, in order, and ignores the other calls.
    for (const gl::RecordedCall& call : recorder_.calls()) {
        if (call.name == "glTexParameteri" && call.integer(1) == 0x8191) {
            steps.push_back("automatic mipmaps " + std::to_string(call.integer(2)));
        } else if (call.name == "glTexSubImage2D") {
            steps.push_back("upload");
        } else if (call.name.starts_with("glGenerateMipmap")) {
            // The prefix catches both the core and the EXT call; either one would add an entry and
            // fail the comparison.
            steps.push_back(call.name);
        }
    }
    // The order matters because automatic generation runs when level 0 changes: switched on after
    // the upload, it would leave the smaller levels unfilled.
    EXPECT_EQ(steps, (std::vector<std::string>{"automatic mipmaps 1", "upload"}));
}

}  // namespace
}  // namespace veltarion
