// The sky's fragment stage written literally from its algorithm, with no short cut: never
// shipped, it is the reference the GL tests compare the shipped stage with and the baseline
// the bench times it against.
#pragma once

namespace veltarion::tools {

// A text resource id the executable does not use.
constexpr int LiteralSkyFragmentShaderId = 990;

// Puts the literal text in front of the executable's resources under that id, so that
// GLFWProgram(IDR_SKY_VERTEX_SHADER, LiteralSkyFragmentShaderId) builds the literal program.
void overlayLiteralSkyFragmentShader();

}  // namespace veltarion::tools
