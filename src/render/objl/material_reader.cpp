// MTL text: one material per "newmtl" line and the keywords that fill its fields.
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "render/objl/mesh_loader.h"
#include "render/objl/text_operations.h"

namespace objl {

namespace {

// Leaves `target` untouched unless the line holds exactly three numbers.
void readColour(const std::string& line, Vector3& target) {
    const std::vector<std::string> numbers = splitOn(lineTail(line), " ");
    if (numbers.size() != 3) {
        return;
    }
    target = {leadingFloat(numbers[0]), leadingFloat(numbers[1]), leadingFloat(numbers[2])};
}

// Lines keep their CR: numbers stop before it, only the name is trimmed.
void readMaterialLine(const std::string& line, Material& current, bool& listening,
                      std::vector<Material>& materials) {
    const std::string keyword = leadingToken(line);
    if (keyword == "newmtl") {
        if (listening) {
            materials.push_back(current);
            current = Material{};
        } else {
            listening = true;
        }
        // "newmtl" and one blank take seven characters: anything shorter has no name.
        current.name = line.size() > 7 ? trimLineEnd(lineTail(line)) : "none";
    } else if (keyword == "Ka") {
        readColour(line, current.Ka);
    } else if (keyword == "Kd") {
        readColour(line, current.Kd);
    } else if (keyword == "Ks") {
        readColour(line, current.Ks);
    } else if (keyword == "Ns") {
        current.Ns = leadingFloat(lineTail(line));
    } else if (keyword == "Ni") {
        current.Ni = leadingFloat(lineTail(line));
    } else if (keyword == "d") {
        current.d = leadingFloat(lineTail(line));
    } else if (keyword == "illum") {
        current.illum = leadingInteger32(lineTail(line));
    } else if (keyword == "map_Ka") {
        current.map_Ka = lineTail(line);
    } else if (keyword == "map_Kd") {
        current.map_Kd = lineTail(line);
    } else if (keyword == "map_Ks") {
        current.map_Ks = lineTail(line);
    } else if (keyword == "map_Ns") {
        current.map_Ns = lineTail(line);
    } else if (keyword == "map_d") {
        current.map_d = lineTail(line);
    } else if (keyword == "map_Bump" || keyword == "map_bump" || keyword == "bump") {
        current.map_bump = lineTail(line);
    }
}

}  // namespace

bool MeshLoader::loadMaterialsFromText(const std::string& mtlText) {
    std::istringstream lines;
    try {
        lines.str(mtlText);
    } catch (const std::bad_alloc&) {
        return false;
    }

    Material current;
    bool listening = false;
    std::string line;
    while (std::getline(lines, line)) {
        readMaterialLine(line, current, listening, materials);
    }
    // The last material is kept even when no "newmtl" line named it.
    materials.push_back(current);
    return !materials.empty();
}

}  // namespace objl
