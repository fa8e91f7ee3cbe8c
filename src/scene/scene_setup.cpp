// Builds a window's cloud scene once: sky program, scene state, camera, noise texture, sky
// drawable, off-screen target, the uniform locations the frame sets itself, and the
// resolution decision with its timers.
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

// The noise texture of the first scene, once made, for a later scene to sample too; else null.
std::shared_ptr<BitmapTexture> sharedNoiseTextureFor(const SceneVariables& scene) {
    const SceneVariables& first = *firstScene();
    return &scene != &first ? first.noiseTexture : nullptr;
}

}  // namespace

void setSceneFrameClock(FrameStatistics::Clock clock) {
    frameClock() = clock;
}

void setupScene() {
    SceneVariables& scene = mutableSceneVariables();
    releaseScene(scene);

    scene.sceneState = std::make_unique<SceneState>(0.0f);
    scene.camera = std::make_unique<Camera>(0.0f, 0.0f, CameraDistance);
    scene.camera->pitch(CameraPitchDegrees);
    scene.camera->updateView(0);
    // Every window sets the same time each frame: in a program object shared by several
    // contexts, Mesa takes a value already stored there for no change at all and the later
    // windows go on drawing with the uniforms of an earlier frame. So every scene has its own
    // programs and buffers; only the noise texture, which never changes, is shared.
    scene.noiseTexture = sharedNoiseTextureFor(scene);
    if (!scene.noiseTexture) {
        scene.noiseTexture = std::make_shared<BitmapTexture>(IDB_NOISE, NoiseTextureSide);
    }
    scene.programRegistry = std::make_shared<ProgramRegistry>();
    scene.programRegistry->add(SkyProgramName, IDR_SKY_VERTEX_SHADER, IDR_SKY_FRAGMENT_SHADER);
    scene.skyDrawable = std::make_unique<GLFWDrawableSky>(
        scene.sceneState.get(), scene.camera.get(), scene.programRegistry.get(), SkyProgramName,
        IDR_RECTANGLE_OBJ, IDR_RECTANGLE_MTL, 1.0f);
    scene.skyDrawable->upload();
    scene.squareCopy = std::make_shared<SquareCopyPass>(scene.programRegistry.get());

    const OffscreenTarget target = createOffscreenTarget(MaxCloudsTextureSize);
    scene.frameBuffer = target.frameBuffer;
    scene.frameBufferTexture = target.texture;
    scene.offscreenTargetComplete = target.complete;

    scene.noiseTextureLocation = skyUniformLocation(scene, "noiseTexture");
    scene.cloudsTextureLocation = skyUniformLocation(scene, "cloudsTexture");
    scene.cloudsTextureSizeLocation = skyUniformLocation(scene, "cloudsTextureSize");
    scene.renderModeLocation = skyUniformLocation(scene, "renderMode");

    scene.resolution = std::make_unique<ResolutionDecision>(
        scene.number, frameClock(), target.complete, *scene.windowSize, severalWindowsDrawn());
}

void setSceneTime(float seconds) {
    SceneVariables& scene = mutableSceneVariables();
    if (scene.sceneState) scene.sceneState->setTime(seconds);
}

void forceResolution(ResolutionMode mode, int cloudsTextureSize) {
    SceneVariables& scene = mutableSceneVariables();
    scene.resolution->force(mode, cloudsTextureSize, *scene.windowSize);
}

}  // namespace veltarion
