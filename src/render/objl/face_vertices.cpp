#include "render/objl/face_vertices.h"

#include <string>

#include "render/objl/obj_index.h"
#include "render/objl/text_operations.h"

namespace objl {

std::vector<Vertex> verticesFromFace(std::string_view faceLine,
                                     const std::vector<Vector3>& positions,
                                     const std::vector<Vector2>& texcoords,
                                     const std::vector<Vector3>& normals) {
    std::vector<Vertex> faceVertices;
    bool normalFromFace = false;

    for (const std::string& corner : splitOn(lineTail(faceLine), " ")) {
        const std::vector<std::string> parts = splitOn(corner, "/");
        if (parts.empty()) {
            // Two blanks in a row leave an empty corner: it names no vertex, so it adds
            // none instead of inventing one at the origin.
            continue;
        }
        Vertex vertex;
        vertex.position = elementByObjIndex(positions, parts[0]);
        if (parts.size() == 1) {
            normalFromFace = true;
        } else if (parts.size() == 2) {
            vertex.texcoord = elementByObjIndex(texcoords, parts[1]);
            normalFromFace = true;
        } else {
            // Parts beyond the third are ignored.
            if (!parts[1].empty()) {
                vertex.texcoord = elementByObjIndex(texcoords, parts[1]);
            }
            vertex.normal = elementByObjIndex(normals, parts[2]);
        }
        faceVertices.push_back(vertex);
    }

    if (normalFromFace) {
        // A face of fewer than three corners spans no plane: its normal is the zero vector.
        Vector3 faceNormal;
        if (faceVertices.size() >= 3) {
            const Vector3& p0 = faceVertices[0].position;
            const Vector3& p1 = faceVertices[1].position;
            const Vector3& p2 = faceVertices[2].position;
            faceNormal = cross(p0 - p1, p2 - p1);
        }
        for (Vertex& vertex : faceVertices) {
            vertex.normal = faceNormal;
        }
    }
    return faceVertices;
}

}  // namespace objl
