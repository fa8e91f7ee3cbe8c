#include "drawables/mesh_attributes.h"

#include <cstddef>

#include "math/vector_math.h"
#include "platform/platform.h"
#include "render/objl/mesh_loader.h"

namespace veltarion {

namespace {

void put(std::vector<float>& array, std::size_t vertex, const Vec3& value) {
    array[vertex * 3] = value.x;
    array[vertex * 3 + 1] = value.y;
    array[vertex * 3 + 2] = value.z;
}

void put(std::vector<float>& array, std::size_t vertex, const objl::Vector3& value) {
    put(array, vertex, Vec3{value.x, value.y, value.z});
}

Vec3 vec3At(const std::vector<float>& array, std::size_t vertex) {
    return {array[vertex * 3], array[vertex * 3 + 1], array[vertex * 3 + 2]};
}

Vec2 vec2At(const std::vector<float>& array, std::size_t vertex) {
    return {array[vertex * 2], array[vertex * 2 + 1]};
}

}  // namespace

MeshAttributes::MeshAttributes(int objResourceId, int mtlResourceId, float scale) : scale_(scale) {
    objl::MeshLoader loader;
    if (!loader.loadFromResources(objResourceId, mtlResourceId)) {
        platform::exitOnFailure(platform::DrawingFailure::MeshDoesNotLoad);
        return;  // only reached when a test has replaced the exit
    }

    std::size_t vertices = 0;
    std::size_t indices = 0;
    for (const objl::Mesh& mesh : loader.meshes) {
        vertices += mesh.vertices.size();
        indices += mesh.indices.size();
    }
    vertexCount_ = static_cast<int>(vertices);
    indexCount_ = static_cast<int>(indices);

    positions_.assign(vertices * 3, 0.0f);
    texcoords_.assign(vertices * 2, 0.0f);
    normals_.assign(vertices * 3, 0.0f);
    // Vertices that no triangle uses keep a zero tangent frame.
    tangents_.assign(vertices * 3, 0.0f);
    bitangents_.assign(vertices * 3, 0.0f);
    ambient_.assign(vertices * 3, 0.0f);
    diffuse_.assign(vertices * 3, 0.0f);
    specular_.assign(vertices * 4, 0.0f);
    indices_.assign(indices, 0);

    std::size_t vertexBase = 0;
    std::size_t indexBase = 0;
    for (const objl::Mesh& mesh : loader.meshes) {
        const objl::Material& material = mesh.material;
        for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
            const objl::Vertex& vertex = mesh.vertices[i];
            const std::size_t v = vertexBase + i;
            put(positions_, v, vertex.position * scale);
            put(normals_, v, normalize(Vec3{vertex.normal.x, vertex.normal.y, vertex.normal.z}));
            texcoords_[v * 2] = vertex.texcoord.x;
            texcoords_[v * 2 + 1] = vertex.texcoord.y;
            put(ambient_, v, material.Ka);
            put(diffuse_, v, material.Kd);
            specular_[v * 4] = material.Ks.x;
            specular_[v * 4 + 1] = material.Ks.y;
            specular_[v * 4 + 2] = material.Ks.z;
            specular_[v * 4 + 3] = material.Ns;
        }
        for (std::size_t k = 0; k < mesh.indices.size(); ++k)
            indices_[indexBase + k] = static_cast<std::uint32_t>(vertexBase) + mesh.indices[k];
        vertexBase += mesh.vertices.size();
        indexBase += mesh.indices.size();
    }

    computeTangentFrames();
}

void MeshAttributes::computeTangentFrames() {
    const std::size_t vertices = static_cast<std::size_t>(vertexCount_);
    // A trailing group of one or two indices is ignored: with 7 indices, t takes 0 and 1, and t =
    // 2 stops because 8 is not below 7. Adding on the left also avoids unsigned wrap-around when
    // the list is empty.
    for (std::size_t t = 0; 3 * t + 2 < indices_.size(); ++t) {
        const std::size_t k0 = indices_[3 * t];
        const std::size_t k1 = indices_[3 * t + 1];
        const std::size_t k2 = indices_[3 * t + 2];
        // The loader only hands out indices into its meshes; never read past the arrays.
        if (k0 >= vertices || k1 >= vertices || k2 >= vertices) continue;

        const Vec3 e1 = vec3At(positions_, k1) - vec3At(positions_, k0);
        const Vec3 e2 = vec3At(positions_, k2) - vec3At(positions_, k0);
        const Vec2 d1 = vec2At(texcoords_, k1) - vec2At(texcoords_, k0);
        const Vec2 d2 = vec2At(texcoords_, k2) - vec2At(texcoords_, k0);
        // Degenerate texture coordinates divide by zero; the non-finite result is kept.
        const float f = 1.0f / (d1.x * d2.y - d2.x * d1.y);
        // Solves for the directions in which the two texture coordinates grow across the triangle.
        // With d1 = (1, 0) and d2 = (0, 1), f is 1, the tangent follows e1 and the bitangent e2.
        // With d1 = (-1, 0), f is -1 and the tangent turns to -e1, so mirrored textures depend on
        // the sign of f, although normalising removes its size.
        const Vec3 tangent = normalize(f * (e1 * d2.y - e2 * d1.y));
        const Vec3 bitangent = normalize(f * (e2 * d1.x - e1 * d2.x));

        // Assigned, not accumulated: a shared vertex keeps its last triangle's frame.
        for (const std::size_t corner : {k0, k1, k2}) {
            put(tangents_, corner, tangent);
            put(bitangents_, corner, bitangent);
        }
    }
}

}  // namespace veltarion
