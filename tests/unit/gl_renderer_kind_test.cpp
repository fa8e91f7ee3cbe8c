// Which GL_RENDERER strings name one of Mesa's software rasterisers drawing on its own.
#include <gtest/gtest.h>

#include "gl/renderer_kind.h"

namespace veltarion {
namespace {

TEST(RendererKind, OnlyLlvmpipeAndSoftpipeThemselves) {
    struct Case {
        const char* renderer;
        bool softwareRasteriser;
    };
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"zink (llvmpipe (LLVM 15.0.6, 256 bits))", false},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
        {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
        {"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(namesMesaSoftwareRasteriser(c.renderer), c.softwareRasteriser) << c.renderer;
    }
}

}  // namespace
}  // namespace veltarion
