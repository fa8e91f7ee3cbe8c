// The loader's link to the executable's TEXTFILE resources.
#include "render/objl/mesh_loader.h"

#include "render/text_resources.h"

namespace objl {

bool MeshLoader::loadFromResources(int objId, int mtlId) {
    return loadObjText(veltarion::wholeTextResource(objId),
                       [this, mtlId] { loadMaterials(mtlId); });
}

bool MeshLoader::loadMaterials(int mtlId) {
    return loadMaterialsFromText(veltarion::wholeTextResource(mtlId));
}

}  // namespace objl
