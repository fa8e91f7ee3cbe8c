// The generated OpenGL entry-point table: its list, its groups and its slots.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "gl/entry_points.h"
#include "gl/gl_loader.h"

namespace veltarion {
namespace {

using gl::EntryPointGroups;
using gl::EntryPoints;

// The size is asserted first, as the table's length is fixed; a row added or dropped on purpose
// must change this number too.
TEST(GLEntryPointTable, HoldsSevenHundredAndSeventeenUniqueNames) {
    ASSERT_EQ(EntryPoints.size(), 717u);
    std::set<std::string_view> names;
    for (const gl::EntryPoint& entry : EntryPoints) {
        // Inserting into a set reports false in its second result when the name is already there.
        EXPECT_TRUE(names.insert(entry.name).second) << "duplicate " << entry.name;
        EXPECT_EQ(std::string_view(entry.name).substr(0, 2), "gl") << entry.name;
    }
}

// Each group must begin where the one before ended: the first holds 48 rows, 0 to 47, so the
// second must begin at 48. Each row must also name its own group by index.
TEST(GLEntryPointTable, GroupsTileTheTableInOrder) {
    std::size_t next = 0;
    for (std::size_t g = 0; g < EntryPointGroups.size(); ++g) {
        const gl::EntryPointGroup& group = EntryPointGroups[g];
        EXPECT_EQ(group.first, next) << group.name;
        EXPECT_GT(group.count, 0u) << group.name;
        // The second bound keeps a wrong count from reading past the end of the table.
        for (std::size_t i = group.first; i < group.first + group.count && i < EntryPoints.size();
             ++i) {
            EXPECT_EQ(EntryPoints[i].group, g) << EntryPoints[i].name;
        }
        // Goes on from the group's real end, so one misplaced group does not make all later ones
        // fail as well.
        next = group.first + group.count;
    }
    // The last group must reach the end of the table, or some rows would belong to no group.
    EXPECT_EQ(next, EntryPoints.size());
}

// What one group should look like: its name, its number of rows and the name in its first row.
struct GroupCase {
    const char* group;
    std::size_t count;
    const char* firstName;
};

// The core versions, then the ARB extensions, in the order of the Khronos header; then the
// framebuffer object of drivers older than OpenGL 3.0, from glext.h.
constexpr GroupCase ExpectedGroups[] = {
    {"GL_VERSION_1_0", 48, "glCullFace"},
    {"GL_VERSION_1_1", 14, "glDrawArrays"},
    {"GL_VERSION_1_2", 4, "glDrawRangeElements"},
    {"GL_VERSION_1_3", 9, "glActiveTexture"},
    {"GL_VERSION_1_4", 9, "glBlendFuncSeparate"},
    {"GL_VERSION_1_5", 19, "glGenQueries"},
    {"GL_VERSION_2_0", 93, "glBlendEquationSeparate"},
    {"GL_VERSION_2_1", 6, "glUniformMatrix2x3fv"},
    {"GL_VERSION_3_0", 84, "glColorMaski"},
    {"GL_VERSION_3_1", 12, "glDrawArraysInstanced"},
    {"GL_VERSION_3_2", 19, "glDrawElementsBaseVertex"},
    {"GL_VERSION_3_3", 28, "glBindFragDataLocationIndexed"},
    {"GL_VERSION_4_0", 46, "glMinSampleShading"},
    {"GL_VERSION_4_1", 88, "glReleaseShaderCompiler"},
    {"GL_VERSION_4_2", 12, "glDrawArraysInstancedBaseInstance"},
    {"GL_VERSION_4_3", 43, "glClearBufferData"},
    {"GL_VERSION_4_4", 9, "glBufferStorage"},
    {"GL_VERSION_4_5", 110, "glClipControl"},
    {"GL_ARB_bindless_texture", 16, "glGetTextureHandleARB"},
    {"GL_ARB_cl_event", 1, "glCreateSyncFromCLeventARB"},
    {"GL_ARB_compute_variable_group_size", 1, "glDispatchComputeGroupSizeARB"},
    {"GL_ARB_debug_output", 4, "glDebugMessageControlARB"},
    {"GL_ARB_draw_buffers_blend", 4, "glBlendEquationiARB"},
    {"GL_ARB_indirect_parameters", 2, "glMultiDrawArraysIndirectCountARB"},
    {"GL_ARB_robustness", 8, "glGetGraphicsResetStatusARB"},
    {"GL_ARB_sample_shading", 1, "glMinSampleShadingARB"},
    {"GL_ARB_shading_language_include", 6, "glNamedStringARB"},
    {"GL_ARB_sparse_buffer", 3, "glBufferPageCommitmentARB"},
    {"GL_ARB_sparse_texture", 1, "glTexPageCommitmentARB"},
    {"GL_EXT_framebuffer_object", 17, "glIsRenderbufferEXT"},
};

TEST(GLEntryPointTable, GroupsHaveTheirCountsAndFirstNames) {
    // Both lists are read with the same index below, so a difference in length has to stop the
    // test here.
    ASSERT_EQ(EntryPointGroups.size(), std::size(ExpectedGroups));
    for (std::size_t g = 0; g < std::size(ExpectedGroups); ++g) {
        const GroupCase& expected = ExpectedGroups[g];
        const gl::EntryPointGroup& group = EntryPointGroups[g];
        EXPECT_STREQ(group.name, expected.group);
        EXPECT_EQ(group.count, expected.count) << expected.group;
        // Guards the row access in the next check, so it asserts instead of expecting.
        ASSERT_LT(group.first, EntryPoints.size());
        EXPECT_STREQ(EntryPoints[group.first].name, expected.firstName) << expected.group;
    }
}

// Checks the border between core and extension rows by position. It relies on all GL_VERSION_
// groups coming first, so that their summed count is also the index of the first extension row.
TEST(GLEntryPointTable, CoreEndsWithTextureBarrierAndExtensionsAfterIt) {
    std::size_t coreCount = 0;
    for (const gl::EntryPointGroup& group : EntryPointGroups) {
        if (std::string_view(group.name).starts_with("GL_VERSION_")) {
            coreCount += group.count;
        }
    }
    ASSERT_EQ(coreCount, 653u);
    // Rows are counted from zero: row 652 is the last core function and row 653 the first
    // extension function.
    EXPECT_STREQ(EntryPoints[coreCount - 1].name, "glTextureBarrier");
    EXPECT_STREQ(EntryPoints[coreCount].name, "glGetTextureHandleARB");
    // 717 - 653 leaves 64 rows: 47 from the ARB groups and 17 from the older framebuffer
    // extension.
    EXPECT_EQ(EntryPoints.size() - coreCount, 47u + 17u);
    // Row 653 + 46 = 699 is the last of the 47 ARB rows.
    EXPECT_STREQ(EntryPoints[coreCount + 46].name, "glTexPageCommitmentARB");
    EXPECT_STREQ(EntryPoints.back().name, "glGenerateMipmapEXT");

    // The suffix of a name does not decide its group: this one ends in EXT but belongs to an ARB
    // extension.
    const gl::EntryPoint* ext = findOpenGLEntryPoint("glNamedBufferPageCommitmentEXT");
    ASSERT_NE(ext, nullptr);
    EXPECT_STREQ(EntryPointGroups[ext->group].name, "GL_ARB_sparse_buffer");
}

// The lookup answers null for a name outside the table. glBegin and its like are the old
// fixed-function calls, while glSpecializeShader and glPolygonOffsetClamp came with OpenGL 4.6,
// after the last core group here.
TEST(GLEntryPointTable, LeavesOutDeprecatedAndNewerFunctions) {
    for (const char* name : {"glBegin", "glVertex3f", "glMatrixMode", "glSpecializeShader",
                             "glPolygonOffsetClamp", "glProgramParameteriARB"}) {
        EXPECT_EQ(findOpenGLEntryPoint(name), nullptr) << name;
    }
}

TEST(GLEntryPointTable, HoldsEveryRequiredEntryPoint) {
    std::set<std::string_view> required(RequiredOpenGLEntryPoints.begin(),
                                        RequiredOpenGLEntryPoints.end());
    // A set drops repeated names, so a smaller size means that the list holds a duplicate.
    EXPECT_EQ(required.size(), RequiredOpenGLEntryPoints.size()) << "a name listed twice";
    for (std::string_view name : RequiredOpenGLEntryPoints) {
        EXPECT_NE(findOpenGLEntryPoint(name), nullptr) << name;
    }
}

// Each row must point at the pointer of its own name, or a call would go to the wrong function.
TEST(GLEntryPointTable, SlotsAreTheNamedPointers) {
    // The slot is the address of the pointer variable, not of a function, so the check works with
    // no OpenGL library loaded.
    struct SlotCase {
        const char* name;
        void* slot;
    };
    // Picks rows from early core versions, from the last core row and from the extensions, so a
    // shift anywhere between them would show.
    const SlotCase cases[] = {
        {"glCullFace", &gl::glCullFace},
        {"glClear", &gl::glClear},
        {"glDrawArrays", &gl::glDrawArrays},
        {"glTexStorage2D", &gl::glTexStorage2D},
        {"glFramebufferTexture", &gl::glFramebufferTexture},
        {"glTextureBarrier", &gl::glTextureBarrier},
        {"glNamedBufferPageCommitmentEXT", &gl::glNamedBufferPageCommitmentEXT},
        {"glTexPageCommitmentARB", &gl::glTexPageCommitmentARB},
    };
    for (const SlotCase& c : cases) {
        const gl::EntryPoint* entry = findOpenGLEntryPoint(c.name);
        ASSERT_NE(entry, nullptr) << c.name;
        EXPECT_EQ(entry->slot, c.slot) << c.name;
    }

    // If two rows shared a slot, filling the second would overwrite the function of the first.
    std::set<void*> slots;
    for (const gl::EntryPoint& entry : EntryPoints) {
        EXPECT_TRUE(slots.insert(entry.slot).second) << "shared slot " << entry.name;
    }
}

TEST(GLEntryPointTable, WritingARowSetsTheTypedPointer) {
    // The table is global, so it is saved here and put back at the end for the tests that follow.
    const OpenGLEntryPointSnapshot saved = saveOpenGLEntryPoints();
    // A made-up address that is only compared and must not be called.
    const auto fake = reinterpret_cast<platform::GLProc>(std::uintptr_t{0x1230});

    // Starts from null, so the value seen later can only come from the write below.
    clearOpenGLEntryPoints();
    EXPECT_EQ(gl::glClear, nullptr);
    writeOpenGLEntryPoint(*findOpenGLEntryPoint("glClear"), fake);
    EXPECT_EQ(reinterpret_cast<platform::GLProc>(gl::glClear), fake);
    EXPECT_EQ(readOpenGLEntryPoint(*findOpenGLEntryPoint("glClear")), fake);
    // A neighbouring pointer must still be null: writing one row touches no other.
    EXPECT_EQ(gl::glViewport, nullptr);

    restoreOpenGLEntryPoints(saved);
    EXPECT_EQ(saveOpenGLEntryPoints(), saved);
}

}  // namespace
}  // namespace veltarion
