// The loader: it stores what the lookup answers, in table order, and ends clearly when an
// entry point the program calls is missing.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "gl/gl_loader.h"
#include "platform/platform.h"
#include "support/seam_recorder.h"

namespace veltarion {
namespace {

// ---- A fake OpenGL library: records every call, answers from a counter ----

std::vector<std::string> gLibraryCalls;
std::set<std::string> gUnknownNames;
std::size_t gLookupCount = 0;

platform::GLProc fakeAddress(std::size_t lookupIndex) {
    return reinterpret_cast<platform::GLProc>(std::uintptr_t{0x10000} + 16 * lookupIndex);
}

void fakeOpen() {
    gLibraryCalls.emplace_back("open");
}
void fakeClose() {
    gLibraryCalls.emplace_back("close");
}
platform::GLProc fakeLookup(const char* name) {
    gLibraryCalls.emplace_back(name);
    const std::size_t index = gLookupCount++;
    return gUnknownNames.contains(name) ? nullptr : fakeAddress(index);
}

constexpr OpenGLLibrary FakeLibrary{fakeOpen, fakeLookup, fakeClose};

class GLLoader : public ::testing::Test {
  protected:
    void SetUp() override {
        saved_ = saveOpenGLEntryPoints();
        gLibraryCalls.clear();
        gUnknownNames.clear();
        gLookupCount = 0;
    }
    void TearDown() override { restoreOpenGLEntryPoints(saved_); }

    fakes::SeamRecorder seams_;

  private:
    OpenGLEntryPointSnapshot saved_{};
};

TEST_F(GLLoader, OpensLooksUpEveryNameInTableOrderThenCloses) {
    loadOpenGLEntryPoints(FakeLibrary);

    ASSERT_EQ(gLibraryCalls.size(), gl::EntryPointCount + 2);
    EXPECT_EQ(gLibraryCalls.front(), "open");
    EXPECT_EQ(gLibraryCalls.back(), "close");
    for (std::size_t i = 0; i < gl::EntryPointCount; ++i) {
        EXPECT_EQ(gLibraryCalls[i + 1], gl::EntryPoints[i].name) << "lookup " << i;
    }
}

TEST_F(GLLoader, StoresEachAnswerInItsOwnSlotNullIncluded) {
    gUnknownNames = {"glTexStorage2D", "glTextureBarrier", "glCullFace"};
    // Slots that held something before must be overwritten, also by null.
    for (const gl::EntryPoint& entry : gl::EntryPoints) {
        writeOpenGLEntryPoint(entry, fakeAddress(99999));
    }

    loadOpenGLEntryPoints(FakeLibrary);

    for (std::size_t i = 0; i < gl::EntryPointCount; ++i) {
        const gl::EntryPoint& entry = gl::EntryPoints[i];
        const platform::GLProc expected =
            gUnknownNames.contains(entry.name) ? nullptr : fakeAddress(i);
        EXPECT_EQ(readOpenGLEntryPoint(entry), expected) << entry.name;
    }
    EXPECT_EQ(gl::glTexStorage2D, nullptr);
    EXPECT_EQ(reinterpret_cast<platform::GLProc>(gl::glClear),
              fakeAddress(findOpenGLEntryPoint("glClear") - gl::EntryPoints.data()));
    // Filling never reports: that is the check's job.
    EXPECT_TRUE(seams_.quiet());
}

struct MissingCase {
    const char* label;
    std::set<std::string> unknown;
    std::string expectedText;  // empty: no box expected
};

TEST_F(GLLoader, CheckReportsMissingRequiredEntryPointsOnceThenExitsWithZero) {
    const MissingCase cases[] = {
        {"all present", {}, ""},
        {"only an unused one missing", {"glTextureBarrier", "glDeleteBuffers"}, ""},
        {"one missing", {"glTexStorage2D"}, "OpenGL entry point missing: glTexStorage2D"},
        {"several, named in list order",
         {"glFramebufferTexture", "glCullFace", "glTextureBarrier"},
         "OpenGL entry point missing: glCullFace\n"
         "OpenGL entry point missing: glFramebufferTexture"},
    };
    for (const MissingCase& c : cases) {
        SCOPED_TRACE(c.label);
        seams_.clear();
        gLookupCount = 0;
        gUnknownNames = c.unknown;
        loadOpenGLEntryPoints(FakeLibrary);

        const bool complete = checkRequiredEntryPoints();

        if (c.expectedText.empty()) {
            EXPECT_TRUE(complete);
            EXPECT_TRUE(missingRequiredOpenGLEntryPoints().empty());
            EXPECT_TRUE(seams_.quiet());
            continue;
        }
        EXPECT_FALSE(complete);
        const auto& boxes = seams_.boxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, c.expectedText);
        EXPECT_EQ(boxes[0].caption, "Debug");
        EXPECT_EQ(boxes[0].icon, platform::MessageIcon::Information);
        EXPECT_EQ(seams_.exitCodes(), std::vector<int>{0});
    }
}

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
