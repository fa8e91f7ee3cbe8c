// Shared helpers of the mesh loader tests: short vector constructors, readable failure
// output and faces built from positions.
#pragma once

#include <ostream>
#include <vector>

#include "render/objl/mesh_types.h"

namespace objl {

inline void PrintTo(const Vector3& v, std::ostream* out) {
    *out << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
inline void PrintTo(const Vector2& v, std::ostream* out) {
    *out << "(" << v.x << ", " << v.y << ")";
}

inline void PrintTo(const Material& m, std::ostream* out) {
    *out << "{name \"" << m.name << "\" Ka ";
    PrintTo(m.Ka, out);
    *out << " Kd ";
    PrintTo(m.Kd, out);
    *out << " Ks ";
    PrintTo(m.Ks, out);
    *out << " Ns " << m.Ns << " Ni " << m.Ni << " d " << m.d << " illum " << m.illum << " maps \""
         << m.map_Ka << "\" \"" << m.map_Kd << "\" \"" << m.map_Ks << "\" \"" << m.map_Ns << "\" \""
         << m.map_d << "\" \"" << m.map_bump << "\"}";
}
inline void PrintTo(const Vertex& v, std::ostream* out) {
    *out << "{p ";
    PrintTo(v.position, out);
    *out << " n ";
    PrintTo(v.normal, out);
    *out << " t ";
    PrintTo(v.texcoord, out);
    *out << "}";
}

}  // namespace objl

namespace objl_test {

inline objl::Vector3 v3(float x, float y, float z) {
    return objl::Vector3{x, y, z};
}
inline objl::Vector2 v2(float x, float y) {
    return objl::Vector2{x, y};
}

// A face whose corners sit at `positions`, other fields default.
inline std::vector<objl::Vertex> faceAt(const std::vector<objl::Vector3>& positions) {
    std::vector<objl::Vertex> face;
    for (const objl::Vector3& position : positions) {
        objl::Vertex vertex;
        vertex.position = position;
        face.push_back(vertex);
    }
    return face;
}

}  // namespace objl_test
