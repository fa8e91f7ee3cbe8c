// One frame of the cloud sky, at full resolution or through the off-screen square, and the
// one-time choice between the two after the first measured frames.
#include "host/window_size.h"
#include "scene/scene.h"
#include "scene/scene_storage.h"

namespace veltarion {

namespace {

constexpr float FieldOfViewDegrees = 50.0f;
constexpr float NearPlane = 0.1f;
constexpr float FarPlane = 1000.0f;
constexpr float SkyDistance = 100.0f;
// Texture units the shader samples: the clouds square on 0, the noise on 1.
constexpr GLint CloudsTextureUnit = 0;
constexpr GLint NoiseTextureUnit = 1;
// The shader's render modes: ray-march the sky, or copy the off-screen square.
constexpr GLint RayMarchMode = 0;
constexpr GLint CopySquareMode = 1;

void drawSkyPass(SceneVariables& scene, int width, int height, GLint renderMode) {
    // The sky's viewport uniforms are read at draw time, so each pass sets its own size.
    scene.sceneState->setViewport(static_cast<float>(width), static_cast<float>(height));
    gl::glViewport(0, 0, width, height);
    gl::glUniform1i(scene.renderModeLocation, renderMode);
    scene.skyDrawable->draw();
}

void bindTextureToUnit(GLenum unit, GLuint texture) {
    gl::glActiveTexture(unit);
    gl::glEnable(GL_TEXTURE_2D);
    gl::glBindTexture(GL_TEXTURE_2D, texture);
}

void bindAndClear(GLuint frameBuffer) {
    gl::glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer);
    gl::glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void drawFullResolution(SceneVariables& scene, const WindowSize& window) {
    bindAndClear(0);
    bindTextureToUnit(GL_TEXTURE1, scene.noiseTexture->textureId());
    drawSkyPass(scene, window.width, window.height, RayMarchMode);
}

void drawSmallResolution(SceneVariables& scene, const WindowSize& window) {
    const int side = scene.cloudsTextureSize;
    // Pass 1 relies on the noise texture that the previous frame left bound to unit 1.
    bindAndClear(scene.frameBuffer);
    drawSkyPass(scene, side, side, RayMarchMode);

    bindAndClear(0);
    bindTextureToUnit(GL_TEXTURE0, scene.frameBufferTexture);
    bindTextureToUnit(GL_TEXTURE1, scene.noiseTexture->textureId());
    drawSkyPass(scene, window.width, window.height, CopySquareMode);
}

void decideResolutionOnce(SceneVariables& scene) {
    if (scene.resolutionDecided || scene.frameStatistics->count() < DecisionPeriodCount) return;
    const ResolutionChoice choice = chooseResolution(
        scene.frameStatistics->average(), scene.cloudsTextureSize, scene.offscreenTargetComplete);
    scene.resolutionMode = choice.mode;
    scene.cloudsTextureSize = choice.cloudsTextureSize;
    scene.resolutionDecided = true;
}

}  // namespace

void renderFrame() {
    SceneVariables& scene = mutableSceneVariables();
    const WindowSize window = gWindowSize;

    scene.frameStatistics->tick();
    scene.camera->setProjection(
        perspective(FieldOfViewDegrees, window.aspect, NearPlane, FarPlane));
    scene.sceneState->setViewport(static_cast<float>(window.width),
                                  static_cast<float>(window.height));
    scene.camera->setViewIndex(0);
    scene.skyDrawable->setModelMatrix(translation({0.0f, 0.0f, -SkyDistance}));

    scene.programRegistry->use(SkyProgramName);
    gl::glUniform1f(scene.cloudsTextureSizeLocation, static_cast<float>(scene.cloudsTextureSize));
    gl::glUniform1i(scene.cloudsTextureLocation, CloudsTextureUnit);
    gl::glUniform1i(scene.noiseTextureLocation, NoiseTextureUnit);

    if (scene.resolutionMode == ResolutionMode::Full)
        drawFullResolution(scene, window);
    else
        drawSmallResolution(scene, window);

    decideResolutionOnce(scene);
}

}  // namespace veltarion
