// The OpenGL state each draw call of a call log meets, replayed from the log: outcome checks
// (which target, which viewport, which texture on which unit, which uniform values) that do
// not depend on how the code got there.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "gl/recording_gl.h"

namespace veltarion::fakes {

struct DrawState {
    // The draw call itself: "glDrawElements" or "glDrawArrays".
    std::string call;
    std::int64_t framebuffer = 0;
    std::array<std::int64_t, 4> viewport{};
    // Texture unit index (0 for GL_TEXTURE0) to the texture bound to GL_TEXTURE_2D there.
    std::map<std::int64_t, std::int64_t> textures;
    // Units where GL_TEXTURE_2D was enabled.
    std::set<std::int64_t> texture2DUnits;
    std::int64_t program = 0;
    // The latest glUniform1i / glUniform1f value at each location (not per program: the
    // code under test uses one program).
    std::map<std::int64_t, std::int64_t> intUniforms;
    std::map<std::int64_t, double> floatUniforms;
    // The mask of the glClear calls after the last framebuffer binding (0: none).
    std::int64_t clearedSinceBind = 0;
    // Whether GL_SCISSOR_TEST is enabled, and the last glScissor box.
    bool scissorTest = false;
    std::array<std::int64_t, 4> scissor{};
};

// One entry per glDrawElements / glDrawArrays of `calls` from index `first` on, in order;
// the calls before `first` only set up the state.
std::vector<DrawState> statesAtDraws(const std::vector<gl::RecordedCall>& calls,
                                     std::size_t first = 0);

}  // namespace veltarion::fakes
