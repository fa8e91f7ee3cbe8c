// One frame of the cloud sky, at full resolution or through the off-screen square, as the
// window's resolution decision says, which measures the frame.
#include "gl/framebuffer_steps.h"
#include "scene/scene.h"
#include "scene/scene_storage.h"
#include "scene/window_size.h"

namespace veltarion {

namespace {

constexpr float FieldOfViewDegrees = 50.0f;
constexpr float NearPlane = 0.1f;
constexpr float FarPlane = 1000.0f;
constexpr float SkyDistance = 100.0f;
// Texture units the shader samples: the clouds square on 0, the noise on 1.
constexpr GLint CloudsTextureUnit = 0;
constexpr GLint NoiseTextureUnit = 1;
// The sky program's render mode that ray-marches the sky.
constexpr GLint RayMarchMode = 0;

void setPassViewport(SceneVariables& scene, int width, int height) {
    // The sky's viewport uniforms are read at draw time, so each pass sets its own size.
    scene.sceneState->setViewport(static_cast<float>(width), static_cast<float>(height));
    gl::glViewport(0, 0, width, height);
}

void drawRayMarchPass(SceneVariables& scene, int width, int height) {
    setPassViewport(scene, width, height);
    gl::glUniform1i(scene.renderModeLocation, RayMarchMode);
    scene.skyDrawable->draw();
}

void bindTextureToUnit(GLenum unit, GLuint texture) {
    gl::glActiveTexture(unit);
    gl::glEnable(GL_TEXTURE_2D);
    gl::glBindTexture(GL_TEXTURE_2D, texture);
}

void bindAndClear(GLuint frameBuffer) {
    bindFramebuffer(frameBuffer);
    gl::glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void drawFullResolution(SceneVariables& scene, const WindowSize& window) {
    bindAndClear(0);
    bindTextureToUnit(GL_TEXTURE1, scene.noiseTexture->textureId());
    drawRayMarchPass(scene, window.width, window.height);
}

bool& marchesWholeSquare() {
    static bool whole = false;
    return whole;
}

// Pass 1 ray-marches only the texels that pass 2 reads: the scissor box keeps the others out,
// while the viewport and the shader's uniforms stay those of the whole square, so each texel
// drawn comes out exactly as before.
void drawSquare(SceneVariables& scene, const WindowSize& window, int side) {
    if (marchesWholeSquare()) {
        drawRayMarchPass(scene, side, side);
        return;
    }
    const TexelBox band = texelsTheCopyReads(window.width, window.height, side);
    gl::glEnable(GL_SCISSOR_TEST);
    gl::glScissor(band.x, band.y, band.width, band.height);
    drawRayMarchPass(scene, side, side);
    gl::glDisable(GL_SCISSOR_TEST);
}

void drawSmallResolution(SceneVariables& scene, const WindowSize& window, int side) {
    // Pass 1 relies on the noise texture that the previous frame left bound to unit 1.
    bindAndClear(scene.frameBuffer);
    drawSquare(scene, window, side);

    // Pass 2 copies the square with a program of its own: the sky program's copy mode gives
    // the same pixels, but a driver that runs both sides of its branch would pay for a ray
    // march on every window pixel. The copy writes every window pixel and nothing tests
    // depth, so the window is not cleared first: on a software renderer that clear of colour
    // and depth costs about half as much as the copy itself.
    bindFramebuffer(0);
    bindTextureToUnit(GL_TEXTURE0, scene.frameBufferTexture);
    bindTextureToUnit(GL_TEXTURE1, scene.noiseTexture->textureId());
    setPassViewport(scene, window.width, window.height);
    scene.squareCopy->draw(window.width, window.height, side);
}

}  // namespace

void marchWholeSquare(bool whole) {
    marchesWholeSquare() = whole;
}

void renderFrame() {
    SceneVariables& scene = mutableSceneVariables();
    const WindowSize window = *scene.windowSize;
    ResolutionDecision& decision = *scene.resolution;

    decision.frameStarts(window, severalWindowsDrawn());
    scene.camera->setProjection(
        perspective(FieldOfViewDegrees, window.aspect, NearPlane, FarPlane));
    scene.sceneState->setViewport(static_cast<float>(window.width),
                                  static_cast<float>(window.height));
    scene.camera->setViewIndex(0);
    scene.skyDrawable->setModelMatrix(translation({0.0f, 0.0f, -SkyDistance}));

    scene.programRegistry->use(SkyProgramName);
    gl::glUniform1f(scene.cloudsTextureSizeLocation,
                    static_cast<float>(decision.cloudsTextureSize()));
    gl::glUniform1i(scene.cloudsTextureLocation, CloudsTextureUnit);
    gl::glUniform1i(scene.noiseTextureLocation, NoiseTextureUnit);

    decision.drawingStarts();
    if (decision.resolutionMode() == ResolutionMode::Full)
        drawFullResolution(scene, window);
    else
        drawSmallResolution(scene, window, decision.cloudsTextureSize());
    decision.drawingEnds();

    decision.frameEnds(window);
}

}  // namespace veltarion
