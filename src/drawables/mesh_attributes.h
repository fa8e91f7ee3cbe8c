// Imports an OBJ/MTL resource pair into one array per vertex attribute: scaled positions,
// texture coordinates, unit normals, per-triangle tangents and bitangents, and the colours
// of each mesh's material, with the indices of all meshes in one triangle list.
#pragma once

#include <cstdint>
#include <vector>

namespace veltarion {

class MeshAttributes {
  public:
    // Runs the mesh loader. When it fails, ends through platform::exitOnFailure (the failure
    // screen, then exit code 0).
    MeshAttributes(int objResourceId, int mtlResourceId, float scale);

    int vertexCount() const { return vertexCount_; }
    int indexCount() const { return indexCount_; }
    float scale() const { return scale_; }

    const std::vector<float>& positions() const { return positions_; }           // 3 per vertex
    const std::vector<float>& textureCoordinates() const { return texcoords_; }  // 2 per vertex
    const std::vector<float>& normals() const { return normals_; }               // 3 per vertex
    const std::vector<float>& tangents() const { return tangents_; }             // 3 per vertex
    const std::vector<float>& bitangents() const { return bitangents_; }         // 3 per vertex
    const std::vector<float>& ambientColours() const { return ambient_; }        // 3 per vertex
    const std::vector<float>& diffuseColours() const { return diffuse_; }        // 3 per vertex
    const std::vector<float>& specularValues() const { return specular_; }       // 4 per vertex
    const std::vector<std::uint32_t>& indices() const { return indices_; }

  private:
    void computeTangentFrames();

    std::vector<float> positions_;
    std::vector<float> texcoords_;
    std::vector<float> normals_;
    std::vector<float> tangents_;
    std::vector<float> bitangents_;
    std::vector<float> ambient_;
    std::vector<float> diffuse_;
    std::vector<float> specular_;
    std::vector<std::uint32_t> indices_;
    int vertexCount_ = 0;
    int indexCount_ = 0;
    float scale_;
};

}  // namespace veltarion
