/*
 * Supplies the sky program's vertex layout and per-frame uniforms; the base class calls the first
 * during upload and the second on each draw, when the program is already current.
 */
#include "drawables/glfw_drawable_sky.h"

#include "drawables/scene_state.h"

namespace veltarion {

void GLFWDrawableSky::bindAttributes() {
    addAttribute("position", 3, InterleavedMesh::PositionOffset);
    addAttribute("position_tex", 2, InterleavedMesh::TextureCoordinateOffset);
    addAttribute("position_normal", 3, InterleavedMesh::NormalOffset);
}

void GLFWDrawableSky::setUniforms() {
    gl::glUniform1f(uniformLocation("iTime"), sceneState_->time());
    gl::glUniform1f(uniformLocation("viewportWidth"), sceneState_->width());
    gl::glUniform1f(uniformLocation("viewportHeight"), sceneState_->height());
}

}  // namespace veltarion
