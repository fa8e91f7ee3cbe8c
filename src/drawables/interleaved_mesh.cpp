/*
 * Merges a mesh's separate attribute arrays into one array in which all the values of a vertex lie
 * side by side, ready for a single vertex buffer. The constructor imports the mesh, sizes the
 * result, then fills it one attribute at a time at fixed offsets.
 */
#include "drawables/interleaved_mesh.h"

#include <algorithm>
#include <cstddef>

namespace veltarion {

namespace {

// Copies `components` floats of each vertex from `source` to `offset` within every vertex.
void interleave(std::vector<float>& destination, const std::vector<float>& source,
                std::size_t vertexCount, int components, int offset) {
    const auto width = static_cast<std::size_t>(components);
    for (std::size_t v = 0; v < vertexCount; ++v) {
        // For texture coordinates, vertex 2 reads source floats 4 and 5 and writes them from 2 *
        // Stride + 3 onwards. The source must hold at least vertexCount * components floats, as
        // nothing here checks it.
        const auto from = source.begin() + static_cast<std::ptrdiff_t>(v * width);
        std::copy(
            from, from + components,
            destination.begin() + static_cast<std::ptrdiff_t>(v * InterleavedMesh::Stride +
                                                              static_cast<std::size_t>(offset)));
    }
}

}  // namespace

InterleavedMesh::InterleavedMesh(int objResourceId, int mtlResourceId, float scale)
    : attributes_(std::make_unique<MeshAttributes>(objResourceId, mtlResourceId, scale)) {
    const MeshAttributes& mesh = *attributes_;
    vertexCount_ = mesh.vertexCount();
    indexCount_ = mesh.indexCount();

    const auto vertices = static_cast<std::size_t>(vertexCount_);
    // Sized before the copies, because std::copy overwrites existing elements and never grows the
    // vector.
    vertexData_.assign(vertices * Stride, 0.0f);
    interleave(vertexData_, mesh.positions(), vertices, 3, PositionOffset);
    interleave(vertexData_, mesh.textureCoordinates(), vertices, 2, TextureCoordinateOffset);
    interleave(vertexData_, mesh.normals(), vertices, 3, NormalOffset);
    interleave(vertexData_, mesh.tangents(), vertices, 3, TangentOffset);
    interleave(vertexData_, mesh.bitangents(), vertices, 3, BitangentOffset);
    interleave(vertexData_, mesh.ambientColours(), vertices, 3, AmbientOffset);
    interleave(vertexData_, mesh.diffuseColours(), vertices, 3, DiffuseOffset);
    interleave(vertexData_, mesh.specularValues(), vertices, 4, SpecularOffset);
    // The indices stay valid unchanged, since interleaving keeps the vertex order.
    indexData_ = mesh.indices();
}

}  // namespace veltarion
