// The platform's OpenGL lookup. Without a context only the library's own exports answer,
// which is where OpenGL 1.0 and 1.1 functions such as glClear are always found. (An unknown
// name is not tested: glvnd's glXGetProcAddressARB hands out a dispatch stub for any name.)
#include <gtest/gtest.h>

#include "platform/platform.h"

namespace veltarion::platform {
namespace {

TEST(OpenGLLookup, FindsOpenGL11ExportsOnlyWhileTheLibraryIsOpen) {
    EXPECT_EQ(lookupOpenGLEntryPoint("glClear"), nullptr) << "before open";

    openOpenGLLibrary();
    EXPECT_NE(lookupOpenGLEntryPoint("glClear"), nullptr);
    EXPECT_NE(lookupOpenGLEntryPoint("glBindTexture"), nullptr);
    closeOpenGLLibrary();

    EXPECT_EQ(lookupOpenGLEntryPoint("glClear"), nullptr) << "after close";
}

TEST(OpenGLLookup, ReopensAfterClose) {
    openOpenGLLibrary();
    const GLProc first = lookupOpenGLEntryPoint("glClear");
    EXPECT_NE(first, nullptr);
    closeOpenGLLibrary();
    openOpenGLLibrary();
    EXPECT_EQ(lookupOpenGLEntryPoint("glClear"), first);
    closeOpenGLLibrary();
}

}  // namespace
}  // namespace veltarion::platform
