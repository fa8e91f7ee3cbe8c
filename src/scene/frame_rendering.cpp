// One frame of the cloud sky, at full resolution or through the off-screen square, and the
// choice between the two after the first measured frames at each size of the window.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "gl/framebuffer_steps.h"
#include "platform/platform.h"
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

void drawSmallResolution(SceneVariables& scene, const WindowSize& window) {
    const int side = scene.cloudsTextureSize;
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

struct DecisionSample {
    int count;  // samples so far, this one included
    int run;    // samples back to back since the last pause, this one included
    float milliseconds;
};

// Alone, a window's frame period is what its drawing costs, paced by the display. Sharing the
// loop, the period is every window's drawing plus the wait: the window's own cost decides.
// A drawing cost holds drawing alone, so a pause between frames never enters it, and one
// during the drawing (a stop of the process) drops that cost as it drops a frame period.
DecisionSample decisionSample(const SceneVariables& scene) {
    if (scene.decidesFromDrawingCost) {
        const DrawingCostMeter& cost = *scene.drawingCost;
        return {cost.count(), cost.runLength(), cost.lastCost()};
    }
    const FrameStatistics& statistics = *scene.frameStatistics;
    return {statistics.count(), statistics.runLength(), statistics.lastPeriod()};
}

std::string sizeText(int width, int height) {
    return std::to_string(width) + "x" + std::to_string(height);
}

std::string windowText(const SceneVariables& scene, const WindowSize& window) {
    return "window " + std::to_string(scene.number) + ", " + sizeText(window.width, window.height);
}

bool& decidesOnlyFromTheFullCount() {
    static bool onlyFullCount = false;
    return onlyFullCount;
}

void reportDecision(const SceneVariables& scene, const WindowSize& window, int periods) {
    std::string measured =
        std::to_string(periods) + " of " + std::to_string(DecisionPeriodCount) + " periods";
    if (periods > 0) {
        char average[32];
        std::snprintf(
            average, sizeof average, "%.1f",
            static_cast<double>(scene.decisionPeriodsTotalMs / static_cast<float>(periods)));
        measured += std::string(", ") + average + " ms on average";
    }
    const std::string chosen = scene.resolutionMode == ResolutionMode::Full
                                   ? "full resolution"
                                   : "square " + std::to_string(scene.cloudsTextureSize);
    platform::writeDiagnostic(windowText(scene, window) + ": " + measured + " (" +
                              (scene.decidesFromDrawingCost ? "drawing cost" : "frame period") +
                              "): " + chosen);
}

// Samples taken back to back after the warm-up, this frame's included, summed into
// decisionPeriodsTotalMs; each sample is summed exactly once, in the frame that recorded it.
int sumMeasuredSamples(SceneVariables& scene) {
    const auto [count, run, lastMs] = decisionSample(scene);
    // Only samples taken back to back count: after a pause the sum starts over.
    const int measured = count > WarmUpPeriodCount ? std::min(run, count - WarmUpPeriodCount) : 0;
    if (measured <= 1) scene.decisionPeriodsTotalMs = 0.0f;
    if (measured >= 1) scene.decisionPeriodsTotalMs += lastMs;
    return measured;
}

// Decides as soon as the samples so far settle the choice, which is then the one the full
// count of samples would make: a slow machine leaves the slideshow of full-resolution frames
// after one to three of them, not after a dozen.
void decideResolutionOnce(SceneVariables& scene, const WindowSize& window) {
    if (scene.resolutionDecided) return;
    const int measured = sumMeasuredSamples(scene);
    if (decidesOnlyFromTheFullCount() && measured < DecisionPeriodCount) return;
    const std::int64_t windowPixels = static_cast<std::int64_t>(window.width) * window.height;
    const std::optional<ResolutionChoice> choice =
        settledResolution(scene.decisionPeriodsTotalMs, measured, scene.cloudsTextureSize,
                          scene.offscreenTargetComplete, windowPixels);
    if (!choice) return;
    scene.resolutionMode = choice->mode;
    scene.cloudsTextureSize = choice->cloudsTextureSize;
    scene.resolutionDecided = true;
    reportDecision(scene, window, measured);
}

// A decision holds for the size it was measured at. A window that has another size now (it
// moved onto another monitor, or its monitor changed its mode) measures again from this
// frame on and decides again as a new window does, drawing at full resolution meanwhile.
void measureAgainAtANewSize(SceneVariables& scene, const WindowSize& window) {
    if (window.width == scene.measuredWidth && window.height == scene.measuredHeight) return;
    platform::writeDiagnostic(windowText(scene, window) + ": was " +
                              sizeText(scene.measuredWidth, scene.measuredHeight) +
                              ", measuring again");
    startMeasuring(scene, window);
}

}  // namespace

void startMeasuring(SceneVariables& scene, const WindowSize& window) {
    scene.measuredWidth = window.width;
    scene.measuredHeight = window.height;
    scene.frameStatistics->restart();
    scene.drawingCost->restart();
    // As a window that joins now would: several windows share the loop, or one is left.
    scene.decidesFromDrawingCost = severalWindowsDrawn();
    scene.resolutionMode = ResolutionMode::Full;
    scene.cloudsTextureSize = MaxCloudsTextureSize;
    scene.resolutionDecided = false;
    scene.decisionPeriodsTotalMs = 0.0f;
}

void marchWholeSquare(bool whole) {
    marchesWholeSquare() = whole;
}

void decideOnlyFromTheFullCount(bool onlyFullCount) {
    decidesOnlyFromTheFullCount() = onlyFullCount;
}

void renderFrame() {
    SceneVariables& scene = mutableSceneVariables();
    const WindowSize window = *scene.windowSize;

    measureAgainAtANewSize(scene, window);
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

    const bool measuresCost = scene.decidesFromDrawingCost && !scene.resolutionDecided;
    if (measuresCost) scene.drawingCost->begin();
    if (scene.resolutionMode == ResolutionMode::Full)
        drawFullResolution(scene, window);
    else
        drawSmallResolution(scene, window);
    if (measuresCost) scene.drawingCost->end();

    decideResolutionOnce(scene, window);
}

}  // namespace veltarion
