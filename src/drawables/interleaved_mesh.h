// Packs a mesh's attributes into one interleaved vertex array of 24 floats per vertex, and
// its indices into one triangle list, ready for upload into buffer objects.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "drawables/mesh_attributes.h"

namespace veltarion {

class InterleavedMesh {
  public:
    // Floats per vertex and where each attribute starts within a vertex.
    static constexpr int Stride = 24;
    static constexpr int PositionOffset = 0;           // 3 floats
    static constexpr int TextureCoordinateOffset = 3;  // 2 floats
    static constexpr int NormalOffset = 5;             // 3 floats
    static constexpr int TangentOffset = 8;            // 3 floats
    static constexpr int BitangentOffset = 11;         // 3 floats
    static constexpr int AmbientOffset = 14;           // 3 floats
    static constexpr int DiffuseOffset = 17;           // 3 floats
    static constexpr int SpecularOffset = 20;          // 4 floats: colour, then exponent

    InterleavedMesh(int objResourceId, int mtlResourceId, float scale);

    const float* vertexData() const { return vertexData_.data(); }
    int stride() const { return Stride; }
    int vertexCount() const { return vertexCount_; }
    int vertexBytes() const { return vertexCount_ * Stride * 4; }
    const std::uint32_t* indexData() const { return indexData_.data(); }
    int indexCount() const { return indexCount_; }
    int indexBytes() const { return indexCount_ * 4; }
    const MeshAttributes& attributes() const { return *attributes_; }

  private:
    std::vector<float> vertexData_;
    std::vector<std::uint32_t> indexData_;
    std::unique_ptr<MeshAttributes> attributes_;
    int vertexCount_ = 0;
    int indexCount_ = 0;
};

}  // namespace veltarion
