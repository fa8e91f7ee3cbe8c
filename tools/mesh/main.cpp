// veltarion-mesh OBJ_FILE MTL_FILE
//
// Runs the screensaver's mesh loader on two text files, fed through the resource overlay
// under the ids the screensaver itself uses, and prints the result as JSON on standard
// output. Exit code 0 when the JSON was printed (its "ok" tells whether anything loaded),
// 2 for a wrong command line or an unreadable file.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <optional>
#include <ostream>
#include <string>

#include "mesh_json.h"
#include "platform/platform.h"
#include "render/objl/mesh_loader.h"
#include "resources/resource_ids.h"

namespace {

// The file's bytes, or std::nullopt with a message on standard error.
std::optional<std::string> readWholeFile(const char* path) {
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        std::cerr << "veltarion-mesh: cannot open " << path << ": " << std::strerror(errno) << "\n";
        return std::nullopt;
    }
    std::string bytes;
    char chunk[4096];
    std::size_t count = 0;
    while ((count = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        bytes.append(chunk, count);
    }
    const bool failed = std::ferror(file) != 0;
    const int readError = errno;
    std::fclose(file);
    if (failed) {
        std::cerr << "veltarion-mesh: cannot read " << path << ": " << std::strerror(readError)
                  << "\n";
        return std::nullopt;
    }
    return bytes;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: veltarion-mesh OBJ_FILE MTL_FILE\n";
        return 2;
    }
    const std::optional<std::string> obj = readWholeFile(argv[1]);
    const std::optional<std::string> mtl = readWholeFile(argv[2]);
    if (!obj || !mtl) {
        return 2;
    }

    using veltarion::platform::ResourceOverlay;
    ResourceOverlay::set("TEXTFILE", IDR_RECTANGLE_OBJ, *obj);
    ResourceOverlay::set("TEXTFILE", IDR_RECTANGLE_MTL, *mtl);

    objl::MeshLoader loader;
    const bool ok = loader.loadFromResources(IDR_RECTANGLE_OBJ, IDR_RECTANGLE_MTL);

    std::cout << veltarion::tools::meshLoaderJson(ok, loader) << "\n";
    return std::cout.good() ? 0 : 1;
}
