// The fake driver set up for drawing one program, with the locations every drawable test uses.
#pragma once

#include <string>

#include "platform/platform.h"
#include "render/program_registry.h"
#include "resources/resource_ids.h"
#include "support/fake_gl.h"

namespace veltarion::fakes {

// The embedded sky rectangle: six vertices of 24 floats, six indices.

// Locations the fake program reports. The attribute locations are deliberately not in name
// order, so the enabling order shows which order the code walks.
struct DrawLocations {
    static constexpr GLint Position = 2;
    static constexpr GLint PositionNormal = 0;
    static constexpr GLint PositionTex = 1;
    static constexpr GLint Corner = 3;  // the square copy's only attribute
    static constexpr GLint ModelWorld = 4;
    static constexpr GLint WorldProjection = 5;
    static constexpr GLint ModelProjection = 6;
    static constexpr GLint Time = 7;
    static constexpr GLint ViewportWidth = 8;
    static constexpr GLint ViewportHeight = 9;
    static constexpr GLint NoiseTexture = 11;
    static constexpr GLint CloudsTexture = 12;
    static constexpr GLint CloudsTextureSize = 13;
    static constexpr GLint RenderMode = 14;
};

inline void answerDrawLocations(FakeGL& recorder) {
    using L = DrawLocations;
    recorder.setAttributeLocation("position", L::Position);
    recorder.setAttributeLocation("position_normal", L::PositionNormal);
    recorder.setAttributeLocation("position_tex", L::PositionTex);
    recorder.setAttributeLocation("corner", L::Corner);
    recorder.setUniformLocation("model_world", L::ModelWorld);
    recorder.setUniformLocation("world_projection", L::WorldProjection);
    recorder.setUniformLocation("model_projection", L::ModelProjection);
    recorder.setUniformLocation("iTime", L::Time);
    recorder.setUniformLocation("viewportWidth", L::ViewportWidth);
    recorder.setUniformLocation("viewportHeight", L::ViewportHeight);
    recorder.setUniformLocation("noiseTexture", L::NoiseTexture);
    recorder.setUniformLocation("cloudsTexture", L::CloudsTexture);
    recorder.setUniformLocation("cloudsTextureSize", L::CloudsTextureSize);
    recorder.setUniformLocation("renderMode", L::RenderMode);
}

// Small shader texts: the fakes never compile them, they only need to be there.
inline void overlayShaderTexts(int vertexId, int fragmentId) {
    platform::ResourceOverlay::set("TEXTFILE", vertexId, "#version 110\nvoid main() {}\n~");
    platform::ResourceOverlay::set("TEXTFILE", fragmentId, "#version 110\nvoid main() {}\n~");
}

// The calls that bind the sky's buffers and point its three attributes, in name order, as
// every draw and the upload issue them (stride 24 floats = 96 bytes; offset 0 reads "null").
inline std::vector<std::string> skyBindForDrawCalls() {
    using L = DrawLocations;
    const std::string pointer = ", 5126, 0, 96, ";
    return {
        "glBindBuffer(34962, 1)",
        "glBindBuffer(34963, 2)",
        "glEnableVertexAttribArray(" + std::to_string(L::Position) + ")",
        "glVertexAttribPointer(" + std::to_string(L::Position) + ", 3" + pointer + "null)",
        "glEnableVertexAttribArray(" + std::to_string(L::PositionNormal) + ")",
        "glVertexAttribPointer(" + std::to_string(L::PositionNormal) + ", 3" + pointer + "20)",
        "glEnableVertexAttribArray(" + std::to_string(L::PositionTex) + ")",
        "glVertexAttribPointer(" + std::to_string(L::PositionTex) + ", 2" + pointer + "12)",
    };
}

}  // namespace veltarion::fakes
