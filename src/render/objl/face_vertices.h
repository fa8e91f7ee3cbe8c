// Turns the corners of one OBJ face line ("f 1/1/1 2/2/1 3/3/1") into vertices.
#pragma once

#include <string_view>
#include <vector>

#include "render/objl/mesh_types.h"

namespace objl {

// One vertex per corner, in corner order. Corners are "p", "p/t", "p/t/n" or "p//n"; when
// any corner lacks a normal, every vertex of the face gets the unnormalised face normal
// cross(p0 - p1, p2 - p1).
std::vector<Vertex> verticesFromFace(std::string_view faceLine,
                                     const std::vector<Vector3>& positions,
                                     const std::vector<Vector2>& texcoords,
                                     const std::vector<Vector3>& normals);

}  // namespace objl
