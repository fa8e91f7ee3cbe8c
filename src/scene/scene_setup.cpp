// Builds a window's cloud scene once: timer, sky program, scene state, camera, noise texture,
// sky drawable, off-screen target and the uniform locations the frame sets itself.
#include <memory>

#include "resources/resource_ids.h"
#include "scene/offscreen_target.h"
#include "scene/scene.h"
#include "scene/scene_storage.h"

namespace veltarion {

namespace {

constexpr int NoiseTextureSide = 256;
constexpr float CameraDistance = 100.0f;
constexpr float CameraPitchDegrees = 1.0f;

FrameStatistics::Clock& frameClock() {
    static FrameStatistics::Clock clock = nullptr;
    return clock;
}

GLint skyUniformLocation(const SceneVariables& scene, const char* name) {
    return scene.programRegistry->find(SkyProgramName)->uniformLocation(name);
}

// The objects a later scene shares, once the first scene has made them; else null.
const SceneVariables* sharedObjectsFor(const SceneVariables& scene) {
    const SceneVariables& first = *firstScene();
    return &scene != &first && first.skyDrawable ? &first : nullptr;
}

}  // namespace

void setSceneFrameClock(FrameStatistics::Clock clock) {
    frameClock() = clock;
}

void setupScene() {
    SceneVariables& scene = mutableSceneVariables();
    releaseScene(scene);
    const SceneVariables* shared = sharedObjectsFor(scene);

    scene.frameStatistics = frameClock() != nullptr
                                ? std::make_unique<FrameStatistics>(frameClock())
                                : std::make_unique<FrameStatistics>();
    scene.drawingCost = std::make_unique<DrawingCostMeter>(frameClock());
    scene.programRegistry = shared ? shared->programRegistry : std::make_shared<ProgramRegistry>();
    scene.sceneState = std::make_unique<SceneState>(0.0f);
    scene.camera = std::make_unique<Camera>(0.0f, 0.0f, CameraDistance);
    scene.camera->pitch(CameraPitchDegrees);
    scene.camera->updateView(0);
    if (shared) {
        scene.noiseTexture = shared->noiseTexture;
        scene.skyDrawable = std::make_unique<GLFWDrawableSky>(
            *shared->skyDrawable, scene.sceneState.get(), scene.camera.get());
        scene.squareCopy = shared->squareCopy;
    } else {
        scene.noiseTexture = std::make_shared<BitmapTexture>(IDB_NOISE, NoiseTextureSide);
        scene.programRegistry->add(SkyProgramName, IDR_SKY_VERTEX_SHADER, IDR_SKY_FRAGMENT_SHADER);
        scene.skyDrawable = std::make_unique<GLFWDrawableSky>(
            scene.sceneState.get(), scene.camera.get(), scene.programRegistry.get(), SkyProgramName,
            IDR_RECTANGLE_OBJ, IDR_RECTANGLE_MTL, 1.0f);
        scene.skyDrawable->upload();
        scene.squareCopy = std::make_shared<SquareCopyPass>(scene.programRegistry.get());
    }

    const OffscreenTarget target = createOffscreenTarget(MaxCloudsTextureSize);
    scene.frameBuffer = target.frameBuffer;
    scene.frameBufferTexture = target.texture;
    scene.offscreenTargetComplete = target.complete;

    scene.noiseTextureLocation = skyUniformLocation(scene, "noiseTexture");
    scene.cloudsTextureLocation = skyUniformLocation(scene, "cloudsTexture");
    scene.cloudsTextureSizeLocation = skyUniformLocation(scene, "cloudsTextureSize");
    scene.renderModeLocation = skyUniformLocation(scene, "renderMode");

    startMeasuring(scene, *scene.windowSize);
}

void setSceneTime(float seconds) {
    SceneVariables& scene = mutableSceneVariables();
    if (scene.sceneState) scene.sceneState->setTime(seconds);
}

void forceResolution(ResolutionMode mode, int cloudsTextureSize) {
    SceneVariables& scene = mutableSceneVariables();
    scene.resolutionMode = mode;
    scene.cloudsTextureSize = cloudsTextureSize;
    scene.resolutionDecided = true;
    scene.measuredWidth = scene.windowSize->width;
    scene.measuredHeight = scene.windowSize->height;
}

}  // namespace veltarion
