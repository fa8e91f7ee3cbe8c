/*
 * Carries an imported mesh from its resources into GPU buffers and draws it with a named shader
 * program. Construction hands the vertex and index data to the buffers, upload transfers them once
 * the subclass has registered its attributes, and each draw then sets the uniforms and issues one
 * indexed call. The program must be in the registry before a draw looks up its uniforms.
 */
#include "drawables/glfw_drawable_object.h"

#include "math/camera.h"
#include "render/program_registry.h"

namespace veltarion {

GLFWDrawableObject::GLFWDrawableObject(SceneState* sceneState, Camera* camera,
                                       ProgramRegistry* registry, const char* programName,
                                       int objResourceId, int mtlResourceId, float scale)
    : sceneState_(sceneState),
      registry_(registry),
      mesh_(std::make_unique<InterleavedMesh>(objResourceId, mtlResourceId, scale)),
      buffers_(std::make_unique<MeshBuffers>(registry)),
      camera_(camera),
      programName_(programName) {
    buffers_->setVertexData(mesh_->vertexBytes(), mesh_->vertexData(), mesh_->stride());
    buffers_->setIndexData(mesh_->indexBytes(), mesh_->indexData(), mesh_->indexCount());
}

GLFWDrawableObject::~GLFWDrawableObject() {
    mesh_.reset();
    buffers_.reset();
}

void GLFWDrawableObject::upload() {
    bindAttributes();
    buffers_->upload();
}

void GLFWDrawableObject::draw() {
    // Must come first, because the glUniform calls below write to whichever program is current.
    registry_->use(programName_);
    beforeDraw();
    uploadMatrixUniforms();
    setUniforms();
    buffers_->bindForDraw();
    // With an index buffer bound, the null pointer means byte offset 0 in that buffer.
    gl::glDrawElements(GL_TRIANGLES, buffers_->indexCount(), GL_UNSIGNED_INT, nullptr);
}

void GLFWDrawableObject::addAttribute(const char* attributeName, int components, int offset) {
    buffers_->addAttribute(programName_, attributeName, components, offset);
}

GLint GLFWDrawableObject::uniformLocation(const char* uniformName) const {
    return registry_->find(programName_)->uniformLocation(uniformName);
}

void GLFWDrawableObject::uploadMatrixUniforms() const {
    // Matrices apply from right to left: a vertex goes through model, view and then projection.
    const Mat4 viewProjection = camera_->projection() * camera_->view();
    const Mat4 modelProjection = viewProjection * modelMatrix_;
    gl::glUniformMatrix4fv(uniformLocation("model_world"), 1, GL_FALSE, modelMatrix_.data());
    gl::glUniformMatrix4fv(uniformLocation("world_projection"), 1, GL_FALSE, viewProjection.data());
    gl::glUniformMatrix4fv(uniformLocation("model_projection"), 1, GL_FALSE,
                           modelProjection.data());
}

}  // namespace veltarion
