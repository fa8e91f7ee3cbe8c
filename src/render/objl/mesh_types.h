// What the mesh loader produces: vertices, materials and meshes, all plain values.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "render/objl/vector_types.h"

namespace objl {

struct Vertex {
    Vector3 position;
    Vector3 normal;
    Vector2 texcoord;

    friend bool operator==(const Vertex&, const Vertex&) = default;
};

// Fields carry the names of the MTL keywords that fill them.
struct Material {
    std::string name;
    Vector3 Ka;
    Vector3 Kd;
    Vector3 Ks;
    float Ns = 0.0f;
    float Ni = 0.0f;
    float d = 0.0f;
    std::int32_t illum = 0;
    std::string map_Ka;
    std::string map_Kd;
    std::string map_Ks;
    std::string map_Ns;
    std::string map_d;
    std::string map_bump;

    friend bool operator==(const Material&, const Material&) = default;
};

struct Mesh {
    Mesh() = default;
    // A mesh made from its two lists has no name and the default material until the loader
    // names and binds it.
    Mesh(std::vector<Vertex> meshVertices, std::vector<std::uint32_t> meshIndices)
        : vertices(std::move(meshVertices)), indices(std::move(meshIndices)) {}

    std::string name;
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;  // three per triangle, into `vertices`
    Material material;
};

}  // namespace objl
