/*
 * Registers the literal shader text as a resource; call it before building a program from its id.
 */
#include "literal_sky_shader.h"

#include "platform/platform.h"

namespace veltarion::tools {

extern const char* const literalSkyFragmentText;

void overlayLiteralSkyFragmentShader() {
    platform::ResourceOverlay::set("TEXTFILE", LiteralSkyFragmentShaderId, literalSkyFragmentText);
}

}  // namespace veltarion::tools
