/*
 * Writes a mesh loader's contents as one JSON object, built by string concatenation from small
 * formatters that nest: loader, meshes, materials, vertices, numbers. Text goes through jsonString
 * and floats through jsonFloat, which keep the output valid JSON even for broken UTF-8 or
 * non-finite values. Nothing here changes the loader.
 */
#include "mesh_json.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace veltarion::tools {

namespace {

// Length of the well-formed UTF-8 sequence starting at `at`, or 0 when there is none.
std::size_t utf8SequenceLength(const std::string& text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    std::uint32_t codePoint = 0;
    // The lead byte fixes the length and supplies the top bits. 0xC0 and 0xC1 are left out because
    // they could only start overlong two-byte forms, so the later overlong test needs just lengths
    // 3 and 4.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07u;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is rejected before its missing bytes are read.
    if (at + length > text.size()) {
        return 0;
    }
    // Each continuation byte must look like 10xxxxxx and adds six bits. For E2 82 AC the value
    // goes 0x2, 0x82, 0x20AC.
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0u) != 0x80u) {
            return 0;
        }
        codePoint = (codePoint << 6) | (byte(at + i) & 0x3Fu);
    }
    const bool overlong =
        (length == 3 && codePoint < 0x800) || (length == 4 && codePoint < 0x10000);
    // Surrogates are not characters in UTF-8: ED A0 80 decodes to 0xD800 and is refused.
    const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    if (overlong || surrogate || codePoint > 0x10FFFF) {
        return 0;
    }
    return length;
}

void appendEscapedByte(std::string& out, unsigned char byte) {
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(byte));
    out += escaped;
}

std::string jsonVector(const objl::Vector3& v) {
    return "[" + jsonFloat(v.x) + ", " + jsonFloat(v.y) + ", " + jsonFloat(v.z) + "]";
}

// A flat array of eight numbers without keys, so readers depend on the order: position, normal,
// texture coordinates.
std::string jsonVertex(const objl::Vertex& v) {
    return "[" + jsonFloat(v.position.x) + ", " + jsonFloat(v.position.y) + ", " +
           jsonFloat(v.position.z) + ", " + jsonFloat(v.normal.x) + ", " + jsonFloat(v.normal.y) +
           ", " + jsonFloat(v.normal.z) + ", " + jsonFloat(v.texcoord.x) + ", " +
           jsonFloat(v.texcoord.y) + "]";
}

// Separators go before every element but the first, so an empty list gives "[]".
template <typename Element, typename Format>
std::string jsonList(const std::vector<Element>& list, Format format) {
    std::string out = "[";
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i > 0) out += ", ";
        out += format(list[i]);
    }
    return out + "]";
}

std::string jsonVertices(const std::vector<objl::Vertex>& vertices) {
    return jsonList(vertices, jsonVertex);
}

std::string jsonIndices(const std::vector<std::uint32_t>& indices) {
    return jsonList(indices, [](std::uint32_t index) { return std::to_string(index); });
}

std::string jsonMaterial(const objl::Material& m) {
    return "{\"name\": " + jsonString(m.name) + ", \"Ka\": " + jsonVector(m.Ka) +
           ", \"Kd\": " + jsonVector(m.Kd) + ", \"Ks\": " + jsonVector(m.Ks) +
           ", \"Ns\": " + jsonFloat(m.Ns) + ", \"Ni\": " + jsonFloat(m.Ni) +
           ", \"d\": " + jsonFloat(m.d) + ", \"illum\": " + std::to_string(m.illum) +
           ", \"map_Ka\": " + jsonString(m.map_Ka) + ", \"map_Kd\": " + jsonString(m.map_Kd) +
           ", \"map_Ks\": " + jsonString(m.map_Ks) + ", \"map_Ns\": " + jsonString(m.map_Ns) +
           ", \"map_d\": " + jsonString(m.map_d) + ", \"map_bump\": " + jsonString(m.map_bump) +
           "}";
}

std::string jsonMesh(const objl::Mesh& mesh) {
    return "{\"name\": " + jsonString(mesh.name) +
           ", \"vertices\": " + jsonVertices(mesh.vertices) +
           ", \"indices\": " + jsonIndices(mesh.indices) +
           ", \"material\": " + jsonMaterial(mesh.material) + "}";
}

}  // namespace

std::string jsonFloat(float value) {
    // JSON has no notation for NaN or infinity.
    if (!std::isfinite(value)) {
        return "null";
    }
    char text[32];
    // Nine significant digits are enough to read back exactly the same float; 0.1f prints as
    // 0.100000001.
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}

std::string jsonString(const std::string& text) {
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == '"' || byte == '\\') {
            out += '\\';
            out += static_cast<char>(byte);
        } else if (byte == '\n') {
            out += "\\n";
        } else if (byte == '\r') {
            out += "\\r";
        } else if (byte == '\t') {
            out += "\\t";
        } else if (byte < 0x20 || byte == 0x7F) {
            appendEscapedByte(out, byte);
        } else if (byte >= 0x80) {
            const std::size_t length = utf8SequenceLength(text, i);
            if (length == 0) {
                appendEscapedByte(out, byte);
            } else {
                out.append(text, i, length);
                // The whole sequence is already copied, so continue skips the single-byte step
                // below.
                i += length;
                continue;
            }
        } else {
            out += static_cast<char>(byte);
        }
        ++i;
    }
    return out + "\"";
}

// The loader's contents are written even when ok is false. The std::string wrapper is needed
// because two C string pointers cannot be added.
std::string meshLoaderJson(bool ok, const objl::MeshLoader& loader) {
    return std::string("{\"ok\": ") + (ok ? "true" : "false") +
           ", \"meshes\": " + jsonList(loader.meshes, jsonMesh) +
           ", \"vertices\": " + jsonVertices(loader.vertices) +
           ", \"indices\": " + jsonIndices(loader.indices) +
           ", \"materials\": " + jsonList(loader.materials, jsonMaterial) + "}";
}

}  // namespace veltarion::tools
