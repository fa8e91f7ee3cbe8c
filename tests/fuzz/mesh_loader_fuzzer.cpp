// Feeds arbitrary OBJ and MTL texts to the mesh loader. The input is split at its first zero
// byte: the OBJ text before it, the MTL text after it (empty when there is none).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "render/objl/mesh_loader.h"

namespace {

void checkIndicesInRange(const objl::MeshLoader& loader) {
    for (const std::uint32_t index : loader.indices) {
        if (index >= loader.vertices.size()) std::abort();
    }
    for (const objl::Mesh& mesh : loader.meshes) {
        for (const std::uint32_t index : mesh.indices) {
            if (index >= mesh.vertices.size()) std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find('\0');
    const std::string obj(input.substr(0, split));
    const std::string mtl(split == std::string_view::npos ? std::string_view{}
                                                          : input.substr(split + 1));

    objl::MeshLoader loader;
    loader.loadFromText(obj, mtl);
    checkIndicesInRange(loader);
    // A second load on the same loader must replace the first one's results cleanly.
    loader.loadFromText(mtl, obj);
    checkIndicesInRange(loader);
    return 0;
}
