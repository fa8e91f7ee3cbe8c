/*
 * Tells Mesa's software rasterisers apart by how the GL_RENDERER text begins.
 */
#include "gl/renderer_kind.h"

#include "gl/entry_points.h"

namespace veltarion {

bool namesMesaSoftwareRasteriser(std::string_view renderer) {
    return renderer.starts_with("llvmpipe") || renderer.starts_with("softpipe");
}

bool currentContextIsMesaSoftwareRasteriser() {
    const GLubyte* renderer = gl::glGetString(GL_RENDERER);
    // glGetString returns null on an error, which counts here as another driver.
    return renderer != nullptr &&
           namesMesaSoftwareRasteriser(reinterpret_cast<const char*>(renderer));
}

}  // namespace veltarion
