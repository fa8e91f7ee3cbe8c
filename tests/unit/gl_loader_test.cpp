// The loader: it stores what the lookup answers, in table order, and ends clearly when the
// context cannot draw the picture or an entry point the program calls is missing.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "gl/call_forms.h"
#include "gl/gl_loader.h"
#include "platform/platform.h"
#include "support/seam_recorder.h"

namespace veltarion {
namespace {

// ---- A fake OpenGL library: records every call, answers from a counter ----

std::vector<std::string> gLibraryCalls;
// Names for which the fake lookup answers null, as a driver without them would.
std::set<std::string> gUnknownNames;
// Counts unknown names too, so after a reset the lookup of row i always gets index i.
std::size_t gLookupCount = 0;

// Gives each lookup its own non-null address: index 0 gives 0x10000 and index 2 gives 0x10020.
// They serve for comparison only; calling one would crash.
platform::GLProc fakeAddress(std::size_t lookupIndex) {
    return reinterpret_cast<platform::GLProc>(std::uintptr_t{0x10000} + 16 * lookupIndex);
}

void fakeOpen() {
    gLibraryCalls.emplace_back("open");
}
void fakeClose() {
    gLibraryCalls.emplace_back("close");
}
// The index is taken before the name is judged, so a missing name does not shift the addresses of
// the rows after it.
platform::GLProc fakeLookup(const char* name) {
    gLibraryCalls.emplace_back(name);
    const std::size_t index = gLookupCount++;
    return gUnknownNames.contains(name) ? nullptr : fakeAddress(index);
}

// Plain functions have no object to keep state in, which is why the log, the names and the counter
// are globals.
constexpr OpenGLLibrary FakeLibrary{fakeOpen, fakeLookup, fakeClose};

// Gives each test a fresh fake library, and puts the global pointer table and the chosen call
// forms back afterwards.
class GLLoader : public ::testing::Test {
  protected:
    void SetUp() override {
        saved_ = saveOpenGLEntryPoints();
        // These globals outlive a test, so what an earlier one left in them must go.
        gLibraryCalls.clear();
        gUnknownNames.clear();
        gLookupCount = 0;
    }
    void TearDown() override {
        restoreOpenGLEntryPoints(saved_);
        useOpenGLForms(savedForms_);
    }

    fakes::SeamRecorder seams_;

  private:
    OpenGLEntryPointSnapshot saved_{};
    // Set when the fixture is constructed, before SetUp and the test body, so it holds the forms
    // from before the test.
    OpenGLForms savedForms_ = openGLForms();
};

TEST_F(GLLoader, OpensLooksUpEveryNameInTableOrderThenCloses) {
    loadOpenGLEntryPoints(FakeLibrary);

    // The two extra entries are the open and the close around the lookups.
    ASSERT_EQ(gLibraryCalls.size(), gl::EntryPointCount + 2);
    EXPECT_EQ(gLibraryCalls.front(), "open");
    EXPECT_EQ(gLibraryCalls.back(), "close");
    for (std::size_t i = 0; i < gl::EntryPointCount; ++i) {
        // Entry 0 is "open", so row i is found at i + 1.
        EXPECT_EQ(gLibraryCalls[i + 1], gl::EntryPoints[i].name) << "lookup " << i;
    }
}

TEST_F(GLLoader, StoresEachAnswerInItsOwnSlotNullIncluded) {
    gUnknownNames = {"glTexStorage2D", "glTextureBarrier", "glCullFace"};
    // Slots that held something before must be overwritten, also by null.
    for (const gl::EntryPoint& entry : gl::EntryPoints) {
        // An index far above the table's 717 rows, so this old address cannot be mistaken for a
        // fresh answer.
        writeOpenGLEntryPoint(entry, fakeAddress(99999));
    }

    loadOpenGLEntryPoints(FakeLibrary);

    for (std::size_t i = 0; i < gl::EntryPointCount; ++i) {
        const gl::EntryPoint& entry = gl::EntryPoints[i];
        // Rows after a missing one still expect the address of their own index.
        const platform::GLProc expected =
            gUnknownNames.contains(entry.name) ? nullptr : fakeAddress(i);
        EXPECT_EQ(readOpenGLEntryPoint(entry), expected) << entry.name;
    }
    EXPECT_EQ(gl::glTexStorage2D, nullptr);
    // Subtracting the start of the table from the entry's address gives its row number, which is
    // also its lookup index.
    EXPECT_EQ(reinterpret_cast<platform::GLProc>(gl::glClear),
              fakeAddress(findOpenGLEntryPoint("glClear") - gl::EntryPoints.data()));
    // Filling never reports: that is the check's job.
    EXPECT_TRUE(seams_.quiet());
}

// What glGetString answers in the tests below, once the loader has filled the table.
struct ContextStrings {
    const char* version = "4.6 (Compatibility Profile) Mesa 22.3.6";
    const char* shadingLanguage = "4.60";
    const char* extensions = "GL_ARB_framebuffer_object GL_ARB_texture_float";
};
// Read by fakeGetString at call time, so a test must set it before it prepares the calls.
ContextStrings gContextStrings;

// Answers null for every other name, and also when the chosen string is itself null, as for a
// driver without a shading language.
const GLubyte* VELTARION_GL_APIENTRY fakeGetString(GLenum name) {
    const char* text = name == GL_VERSION                    ? gContextStrings.version
                       : name == GL_SHADING_LANGUAGE_VERSION ? gContextStrings.shadingLanguage
                       : name == GL_EXTENSIONS               ? gContextStrings.extensions
                                                             : nullptr;
    return reinterpret_cast<const GLubyte*>(text);
}

// Loads from the fake library; glGetString, unless it is meant to be missing, answers.
void loadWithAnsweringGetString() {
    loadOpenGLEntryPoints(FakeLibrary);
    // The loaded address is made up and would crash when called, so a real function takes its
    // place. A null slot stays null, which keeps the case of a missing glGetString.
    if (gl::glGetString != nullptr) gl::glGetString = fakeGetString;
}

struct PrepareCase {
    const char* label;
    std::set<std::string> unknown;
    ContextStrings context;
    std::string expectedText;  // empty: no failure expected
};

TEST_F(GLLoader, PrepareRefusesContextsThatCannotDrawWithAFailureScreenNoBoxThenExitsWithZero) {
    const ContextStrings healthy;
    const std::string needed = "OpenGL 2.0 is needed to draw the clouds; ";
    const PrepareCase cases[] = {
        {"all present", {}, healthy, ""},
        {"only entry points with older forms or never called missing",
         {"glTextureBarrier", "glDeleteBuffers", "glTexStorage2D", "glFramebufferTexture",
          "glGenFramebuffers"},
         healthy,
         ""},
        {"one missing", {"glCullFace"}, healthy, "OpenGL entry point missing: glCullFace"},
        {"several, named in list order",
         {"glUseProgram", "glCullFace", "glTextureBarrier"},
         healthy,
         "OpenGL entry point missing: glCullFace\n"
         "OpenGL entry point missing: glUseProgram"},
        {"no glGetString: nothing can be asked",
         {"glGetString"},
         healthy,
         "OpenGL entry point missing: glGetString"},
        {"a 1.4 context",
         {},
         {"1.4 Mesa 5.1", nullptr, ""},
         needed + "this driver's version is \"1.4 Mesa 5.1\""},
        {"an OpenGL ES context",
         {},
         {"OpenGL ES 3.2 Mesa 22.3.6", "", ""},
         needed + "this driver's version is \"OpenGL ES 3.2 Mesa 22.3.6\""},
        {"no version at all",
         {},
         {nullptr, nullptr, nullptr},
         needed + "this driver reports no version"},
        {"2.0 without a shading language",
         {},
         {"2.0", nullptr, ""},
         needed + "this driver offers no OpenGL Shading Language (GLSL)"},
        {"the context is judged before the entry points",
         {"glCullFace"},
         {"1.5", nullptr, ""},
         needed + "this driver's version is \"1.5\""},
    };
    for (const PrepareCase& c : cases) {
        SCOPED_TRACE(c.label);
        seams_.clear();
        gLookupCount = 0;
        gUnknownNames = c.unknown;
        gContextStrings = c.context;
        loadWithAnsweringGetString();

        const bool ready = prepareOpenGLCalls();

        if (c.expectedText.empty()) {
            EXPECT_TRUE(ready);
            EXPECT_TRUE(missingRequiredOpenGLEntryPoints().empty());
            EXPECT_TRUE(seams_.quiet());
            continue;
        }
        EXPECT_FALSE(ready);
        EXPECT_TRUE(seams_.boxes().empty());
        // A context too old is told apart from a driver that lacks a function.
        const std::string line =
            c.expectedText.rfind(needed, 0) == 0 ? "Needs OpenGL 2.0" : "OpenGL driver incomplete";
        EXPECT_EQ(seams_.screenReasons(), std::vector<std::string>{line + ": " + c.expectedText});
        EXPECT_EQ(seams_.exitCodes(), std::vector<int>{0});
    }
    gContextStrings = {};
}

// The forms follow the strings, not the addresses: every address is there, yet a 2.1 context
// without framebuffer extensions gets the oldest forms.
TEST_F(GLLoader, PrepareChoosesTheFormsTheContextReports) {
    // Leaves out GL_ARB_framebuffer_object and GL_ARB_texture_float, both of which the default
    // strings list.
    gContextStrings = {"2.1 Mesa 22.3.6", "1.20", "GL_ARB_multitexture GL_EXT_framebuffer_blit"};
    loadWithAnsweringGetString();

    ASSERT_TRUE(prepareOpenGLCalls());
    EXPECT_EQ(openGLForms().framebuffer, FramebufferCalls::Unavailable);
    EXPECT_EQ(openGLForms().noiseTexels, NoiseTexels::Normalized16);
    EXPECT_TRUE(seams_.quiet());
    gContextStrings = {};
}

// Takes away one required name at a time and expects exactly that name back. Each pass loads the
// whole table again, which fills the slot left null by the pass before.
TEST_F(GLLoader, EveryRequiredEntryPointIsChecked) {
    for (std::string_view name : RequiredOpenGLEntryPoints) {
        gLookupCount = 0;
        gUnknownNames = {std::string(name)};
        loadOpenGLEntryPoints(FakeLibrary);
        EXPECT_EQ(missingRequiredOpenGLEntryPoints(), std::vector<std::string_view>{name});
    }
}

}  // namespace
}  // namespace veltarion
