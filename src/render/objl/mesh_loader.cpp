// OBJ text: positions, texture coordinates and normals, faces, and the object, group and
// "usemtl" lines that cut the faces into meshes.
#include "render/objl/mesh_loader.h"

#include <new>
#include <sstream>
#include <utility>

#include "render/objl/face_vertices.h"
#include "render/objl/text_operations.h"
#include "render/objl/triangulation.h"

namespace objl {

namespace {

// Everything one load works on, dropped when it ends.
struct ObjReadState {
    std::vector<Vector3> positions;
    std::vector<Vector2> texcoords;
    std::vector<Vector3> normals;
    std::vector<Vertex> meshVertices;
    std::vector<std::uint32_t> meshIndices;
    std::vector<std::string> materialNames;
    std::string meshName;
    bool listening = false;
    unsigned progressCounter = 1000;

    bool meshHasContent() const { return !meshVertices.empty() && !meshIndices.empty(); }

    void closeMesh(std::vector<Mesh>& meshes, std::string name) {
        Mesh mesh(std::move(meshVertices), std::move(meshIndices));
        mesh.name = std::move(name);
        meshes.push_back(std::move(mesh));
        meshVertices.clear();
        meshIndices.clear();
    }
};

// Erases each CR together with the character behind it (a CR LF pair has already lost its
// LF to the line split, so the CR's neighbour in mid-line goes with it).
void eraseCarriageReturns(std::string& line) {
    for (std::size_t cr = line.find('\r'); cr != std::string::npos; cr = line.find('\r')) {
        line.erase(cr, 2);
    }
}

void writeProgress(std::ostream& out, const ObjReadState& state) {
    out << "\r- " << state.meshName << "\t| vertices > " << state.positions.size()
        << "\t| texcoords > " << state.texcoords.size() << "\t| normals > " << state.normals.size()
        << "\t| triangles > " << state.meshVertices.size() / 3;
    if (!state.materialNames.empty()) {
        out << "\t| material: " << state.materialNames.back();
    }
}

// Missing numbers on a "v", "vt" or "vn" line read as 0.
Vector3 readVector3(const std::string& line) {
    const std::vector<std::string> numbers = splitOn(lineTail(line), " ");
    Vector3 value;
    if (numbers.size() > 0) value.x = leadingFloat(numbers[0]);
    if (numbers.size() > 1) value.y = leadingFloat(numbers[1]);
    if (numbers.size() > 2) value.z = leadingFloat(numbers[2]);
    return value;
}

Vector2 readVector2(const std::string& line) {
    const Vector3 value = readVector3(line);
    return {value.x, value.y};
}

}  // namespace

bool MeshLoader::loadFromText(const std::string& objText, const std::string& mtlText) {
    return loadObjText(objText, [this, &mtlText] { loadMaterialsFromText(mtlText); });
}

bool MeshLoader::loadObjText(const std::string& objText,
                             const std::function<void()>& readMaterials) {
    std::istringstream lines;
    try {
        lines.str(objText);
    } catch (const std::bad_alloc&) {
        return false;
    }

    meshes.clear();
    vertices.clear();
    indices.clear();

    ObjReadState state;
    std::string line;
    while (std::getline(lines, line)) {
        eraseCarriageReturns(line);

        state.progressCounter = (state.progressCounter + 1) % 1000;
        if (state.progressCounter == 1 && !state.meshName.empty()) {
            if (progress_ != nullptr) writeProgress(*progress_, state);
        }

        const std::string keyword = leadingToken(line);
        const bool namedGroup = keyword == "o" || keyword == "g";
        // Any line starting with 'g' ("gizmo" too) counts as a group line.
        if (namedGroup || line.starts_with('g')) {
            if (!state.listening) {
                state.listening = true;
                state.meshName = namedGroup ? lineTail(line) : "unnamed";
            } else if (state.meshHasContent()) {
                state.closeMesh(meshes, state.meshName);
                state.meshName = lineTail(line);
            } else {
                state.meshName = namedGroup ? lineTail(line) : "unnamed";
            }
            if (progress_ != nullptr) *progress_ << '\n';
            state.progressCounter = 0;
        } else if (keyword == "v") {
            state.positions.push_back(readVector3(line));
        } else if (keyword == "vt") {
            state.texcoords.push_back(readVector2(line));
        } else if (keyword == "vn") {
            state.normals.push_back(readVector3(line));
        } else if (keyword == "f") {
            const std::vector<Vertex> face =
                verticesFromFace(line, state.positions, state.texcoords, state.normals);
            state.meshVertices.insert(state.meshVertices.end(), face.begin(), face.end());
            vertices.insert(vertices.end(), face.begin(), face.end());

            std::vector<std::uint32_t> faceIndices;
            triangulateFace(faceIndices, face);
            const std::size_t meshBase = state.meshVertices.size() - face.size();
            const std::size_t loaderBase = vertices.size() - face.size();
            for (const std::uint32_t local : faceIndices) {
                state.meshIndices.push_back(static_cast<std::uint32_t>(meshBase + local));
                indices.push_back(static_cast<std::uint32_t>(loaderBase + local));
            }
        } else if (keyword == "usemtl") {
            state.materialNames.push_back(lineTail(line));
            if (state.meshHasContent()) {
                // The faces before this line keep the object's name with "_2" behind it;
                // the object's own name goes on to the faces that follow.
                state.closeMesh(meshes, state.meshName + "_2");
            }
            state.progressCounter = 0;
        } else if (keyword == "mtllib") {
            readMaterials();
        }
    }

    if (progress_ != nullptr) *progress_ << '\n';
    if (state.meshHasContent()) {
        state.closeMesh(meshes, state.meshName);
    }

    // Materials are bound by position: the i-th "usemtl" name goes to the i-th mesh. Names
    // beyond the last mesh have nothing to bind to.
    for (std::size_t i = 0; i < state.materialNames.size() && i < meshes.size(); ++i) {
        for (const Material& material : materials) {
            if (material.name == state.materialNames[i]) {
                meshes[i].material = material;
                break;
            }
        }
    }

    return !(meshes.empty() && vertices.empty() && indices.empty());
}

}  // namespace objl
