// The base of every mesh the screensaver draws: an imported mesh in its own buffers, a shader
// program known by its registry name, the scene's camera and a model matrix. Subclasses
// choose the vertex attributes and add their own uniforms.
#pragma once

#include <memory>

#include "drawables/interleaved_mesh.h"
#include "drawables/mesh_buffers.h"
#include "math/matrix_math.h"

namespace veltarion {

class Camera;
class ProgramRegistry;
class SceneState;

class GLFWDrawableObject {
  public:
    // Imports the mesh from the two TEXTFILE resources (the process ends there if it cannot be
    // loaded) and generates the buffer names; nothing is transferred yet and no program is
    // looked up. The scene state, camera, registry and name are borrowed.
    GLFWDrawableObject(SceneState* sceneState, Camera* camera, ProgramRegistry* registry,
                       const char* programName, int objResourceId, int mtlResourceId, float scale);
    virtual ~GLFWDrawableObject();
    GLFWDrawableObject(const GLFWDrawableObject&) = delete;
    GLFWDrawableObject& operator=(const GLFWDrawableObject&) = delete;

    // Once, after the program named at construction has been registered.
    void upload();
    // Program, matrix uniforms, the subclass's uniforms, buffers and attributes, then one
    // indexed draw. Nothing is unbound afterwards.
    void draw();
    void setModelMatrix(Mat4 matrix) { modelMatrix_ = matrix; }

    const Mat4& modelMatrix() const { return modelMatrix_; }
    const InterleavedMesh& mesh() const { return *mesh_; }
    const MeshBuffers& buffers() const { return *buffers_; }

  protected:
    // Registers the attributes with addAttribute; called once by upload.
    virtual void bindAttributes() = 0;
    // Uploads the subclass's uniforms to the current program; every draw, after the matrices.
    virtual void setUniforms() = 0;
    // Per-draw preparation, right after the program is made current.
    virtual void beforeDraw() = 0;

    void addAttribute(const char* attributeName, int components, int offset);
    GLint uniformLocation(const char* uniformName) const;

    SceneState* sceneState_;

  private:
    void uploadMatrixUniforms() const;

    ProgramRegistry* registry_;
    // Shared with the drawables made from this one for other contexts.
    std::shared_ptr<InterleavedMesh> mesh_;
    std::shared_ptr<MeshBuffers> buffers_;
    Camera* camera_;
    const char* programName_;
    // Never read before the owner sets it; the identity keeps it defined all the same.
    Mat4 modelMatrix_ = Mat4::identity();
};

}  // namespace veltarion
