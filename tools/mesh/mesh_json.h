// The mesh loader's results as one line of JSON, for the veltarion-mesh tool.
#pragma once

#include <string>

#include "render/objl/mesh_loader.h"

namespace veltarion::tools {

// {"ok": …, "meshes": […], "vertices": […], "indices": […], "materials": […]}. Floats are
// written with %.9g, which gives every float back exactly; a non-finite float, which JSON
// cannot hold, is written as null.
std::string meshLoaderJson(bool ok, const objl::MeshLoader& loader);

// A JSON string literal; bytes that do not form UTF-8 are written as \u00XX (read as
// Latin-1) so the output stays valid JSON.
std::string jsonString(const std::string& text);

// One float as %.9g, or null when it is not finite.
std::string jsonFloat(float value);

}  // namespace veltarion::tools
