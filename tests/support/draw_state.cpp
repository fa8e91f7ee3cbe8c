/*
 * Replays the log once over a single running DrawState. Each state-setting call overwrites part of
 * it, and a draw at or past `first` stores a full copy, so later calls leave earlier entries
 * unchanged.
 */
#include "support/draw_state.h"

namespace veltarion::fakes {

std::vector<DrawState> statesAtDraws(const std::vector<gl::RecordedCall>& calls,
                                     std::size_t first) {
    std::vector<DrawState> draws;
    DrawState state;
    std::int64_t activeUnit = 0;
    for (std::size_t index = 0; index < calls.size(); ++index) {
        const gl::RecordedCall& call = calls[index];
        if (call.name == "glBindFramebuffer") {
            state.framebuffer = call.integer(1);
            // Binding starts the clear mask afresh, even when the same framebuffer is bound again.
            state.clearedSinceBind = 0;
        } else if (call.name == "glClear") {
            // Masks add up: a colour clear (0x4000) and then a depth clear (0x100) leave 0x4100.
            state.clearedSinceBind |= call.integer(0);
        } else if (call.name == "glEnable" && call.integer(0) == GL_TEXTURE_2D) {
            state.texture2DUnits.insert(activeUnit);
        } else if (call.name == "glEnable" && call.integer(0) == GL_SCISSOR_TEST) {
            state.scissorTest = true;
        } else if (call.name == "glDisable" && call.integer(0) == GL_SCISSOR_TEST) {
            state.scissorTest = false;
        } else if (call.name == "glScissor") {
            for (std::size_t i = 0; i < 4; ++i) state.scissor[i] = call.integer(i);
        } else if (call.name == "glViewport") {
            for (std::size_t i = 0; i < 4; ++i) state.viewport[i] = call.integer(i);
        } else if (call.name == "glActiveTexture") {
            // Later texture binds and enables are filed under this index, so GL_TEXTURE2 makes it
            // 2. It starts at 0, as a new OpenGL context does.
            activeUnit = call.integer(0) - GL_TEXTURE0;
        } else if (call.name == "glBindTexture" && call.integer(0) == GL_TEXTURE_2D) {
            state.textures[activeUnit] = call.integer(1);
        } else if (call.name == "glUseProgram") {
            state.program = call.integer(0);
        } else if (call.name == "glUniform1i") {
            state.intUniforms[call.integer(0)] = call.integer(1);
        } else if (call.name == "glUniform1f") {
            state.floatUniforms[call.integer(0)] = call.real(1);
        } else if ((call.name == "glDrawElements" || call.name == "glDrawArrays") &&
                   index >= first) {
            // Set just before the copy, so the entry names its own draw.
            state.call = call.name;
            draws.push_back(state);
        }
    }
    return draws;
}

}  // namespace veltarion::fakes
