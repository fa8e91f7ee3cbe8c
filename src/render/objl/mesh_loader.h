// Reads a Wavefront OBJ text and its MTL text into meshes with triangle indices and
// materials. The screensaver reads both from TEXTFILE resources; tests, the fuzzer and the mesh
// tool can hand over texts directly.
#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "render/objl/mesh_types.h"

namespace objl {

class MeshLoader {
  public:
    // Silent: a screensaver has nobody to read progress lines, and a terminal it was started
    // from should stay quiet.
    MeshLoader() = default;
    // Progress lines go to `progress`, for the tools and tests that want them.
    explicit MeshLoader(std::ostream& progress) : progress_(&progress) {}

    // Loads the OBJ resource; every "mtllib" line reads the MTL resource `mtlId`, whatever
    // file name the line gives. Replaces meshes, vertices and indices, appends to materials.
    // True when anything was loaded.
    bool loadFromResources(int objId, int mtlId);
    // Appends the materials of the MTL resource; true when `materials` is not empty.
    bool loadMaterials(int mtlId);

    // The same two operations on texts in memory: each "mtllib" line of `objText` reads
    // `mtlText`.
    bool loadFromText(const std::string& objText, const std::string& mtlText);
    bool loadMaterialsFromText(const std::string& mtlText);

    std::vector<Mesh> meshes;
    std::vector<Vertex> vertices;        // every face vertex of the last load, in text order
    std::vector<std::uint32_t> indices;  // the meshes' triangles, into `vertices`
    std::vector<Material> materials;

  private:
    bool loadObjText(const std::string& objText, const std::function<void()>& readMaterials);

    std::ostream* progress_ = nullptr;
};

}  // namespace objl
