// Cuts one face into triangles, as indices local to the face (0 is its first corner).
#pragma once

#include <cstdint>
#include <vector>

#include "render/objl/mesh_types.h"

namespace objl {

// Appends to `indices`. Triangles pass through as 0, 1, 2; quadrilaterals are split along a
// fixed diagonal; larger polygons are cut by ear clipping on the corners' positions. Corners
// are found again by exact position, so corners sharing a position are all emitted.
void triangulateFace(std::vector<std::uint32_t>& indices, const std::vector<Vertex>& face);

// True when the projection of `point` onto the triangle's plane lies inside the triangle or
// on its border. A degenerate triangle contains no point.
bool inTriangle(const Vector3& point, const Vector3& t1, const Vector3& t2, const Vector3& t3);

}  // namespace objl
