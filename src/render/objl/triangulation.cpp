#include "render/objl/triangulation.h"

#include <algorithm>
#include <cfloat>
#include <cstddef>

// The edge tests decide in single precision. A build that evaluates float expressions in
// wider registers (x87) puts points near an edge on the other side and picks other ears.
static_assert(FLT_EVAL_METHOD == 0, "compile floating point with SSE (-msse2 -mfpmath=sse)");

namespace objl {

namespace {

// Emits, for every face corner in ascending order, its index once for each of a, b, c that
// sits at its position.
void emitTriangle(std::vector<std::uint32_t>& indices, const std::vector<Vertex>& face,
                  const Vector3& a, const Vector3& b, const Vector3& c) {
    for (std::size_t j = 0; j < face.size(); ++j) {
        for (const Vector3* corner : {&a, &b, &c}) {
            if (face[j].position == *corner) {
                indices.push_back(static_cast<std::uint32_t>(j));
            }
        }
    }
}

// The angle at `cur` is deliberately not tested: any corner whose triangle holds no other
// corner of the whole face counts as an ear, convex or not.
bool isEar(const std::vector<Vertex>& face, const Vector3& prev, const Vector3& cur,
           const Vector3& next) {
    return std::none_of(face.begin(), face.end(), [&](const Vertex& other) {
        const Vector3& p = other.position;
        return inTriangle(p, prev, cur, next) && p != prev && p != cur && p != next;
    });
}

}  // namespace

void triangulateFace(std::vector<std::uint32_t>& indices, const std::vector<Vertex>& face) {
    if (face.size() < 3) {
        return;
    }
    if (face.size() == 3) {
        indices.insert(indices.end(), {0, 1, 2});
        return;
    }

    std::vector<Vector3> remaining;
    remaining.reserve(face.size());
    for (const Vertex& vertex : face) {
        remaining.push_back(vertex.position);
    }

    // One scan: every ear found restarts it at the first corner, and each ear removes one
    // corner, so it ends after at most as many restarts as the face has corners. A scan that
    // finds no ear would find none on a repeat either, so the corners it leaves get no
    // triangles.
    std::size_t i = 0;
    while (i < remaining.size()) {
        const std::size_t count = remaining.size();
        const Vector3 prev = remaining[i == 0 ? count - 1 : i - 1];
        const Vector3 cur = remaining[i];
        const Vector3 next = remaining[i + 1 == count ? 0 : i + 1];

        if (count == 4) {
            emitTriangle(indices, face, cur, prev, next);
            Vector3 fourth;
            const auto other = std::find_if(remaining.begin(), remaining.end(), [&](auto& p) {
                return p != cur && p != prev && p != next;
            });
            if (other != remaining.end()) {
                fourth = *other;
            }
            emitTriangle(indices, face, prev, next, fourth);
            return;
        }

        if (!isEar(face, prev, cur, next)) {
            ++i;
            continue;
        }
        emitTriangle(indices, face, cur, prev, next);
        auto cut = std::find(remaining.begin(), remaining.end(), cur);
        if (cut == remaining.end()) {
            // A NaN coordinate equals nothing, not even itself: cut the corner that was tested
            // so that the scan still shrinks the polygon.
            cut = remaining.begin() + static_cast<std::ptrdiff_t>(i);
        }
        remaining.erase(cut);
        i = 0;
    }
}

bool inTriangle(const Vector3& point, const Vector3& t1, const Vector3& t2, const Vector3& t3) {
    const Vector3 u = t2 - t1;
    const Vector3 v = t3 - t1;
    const Vector3 w = point - t1;
    const Vector3 n = cross(u, v);
    const float nn = dot(n, n);

    const float gamma = dot(cross(u, w), n) / nn;
    const float beta = dot(cross(w, v), n) / nn;
    const float alpha = 1.0f - gamma - beta;
    // With n = 0 the weights are NaN (or infinite) and every comparison fails.
    return 0.0f <= alpha && alpha <= 1.0f && 0.0f <= beta && beta <= 1.0f && 0.0f <= gamma &&
           gamma <= 1.0f;
}

}  // namespace objl
