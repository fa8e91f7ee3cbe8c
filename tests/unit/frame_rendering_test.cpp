// Frame rendering against the fake driver: what each draw of both render paths meets (the
// target, the viewport, the textures on each unit, the mode and uniforms), and the one-time
// resolution decision fed with chosen frame periods.
#include <gtest/gtest.h>

#include <array>
#include <algorithm>
#include <cstdint>
#include <vector>

#include "math/matrix_math.h"
#include "scene_test_support.h"

namespace veltarion {
namespace {

using fakes::DrawLocations;
using fakes::DrawState;
using fakes::SceneFixture;

constexpr std::int64_t Window = 0;
constexpr std::int64_t NoiseUnit = 1;
constexpr std::int64_t CloudsUnit = 0;

// What every draw of a frame needs in effect: the sky program, the frame's texture-unit
// uniforms and clouds-square size, a target whose colour and depth were cleared after it was
// bound, and 2D texturing on the noise unit.
void expectFrameUniforms(const DrawState& draw, float cloudsTextureSize) {
    EXPECT_EQ(draw.program, fakes::FakeGL::ProgramName);
    EXPECT_EQ(draw.intUniforms.at(DrawLocations::NoiseTexture), NoiseUnit);
    EXPECT_EQ(draw.intUniforms.at(DrawLocations::CloudsTexture), CloudsUnit);
    EXPECT_EQ(draw.floatUniforms.at(DrawLocations::CloudsTextureSize), cloudsTextureSize);
    EXPECT_EQ(draw.clearedSinceBind, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    EXPECT_TRUE(draw.texture2DUnits.contains(NoiseUnit));
}

void expectViewport(const DrawState& draw, std::int64_t width, std::int64_t height) {
    EXPECT_EQ(draw.viewport, (std::array<std::int64_t, 4>{0, 0, width, height}));
    EXPECT_EQ(draw.floatUniforms.at(DrawLocations::ViewportWidth), static_cast<double>(width));
    EXPECT_EQ(draw.floatUniforms.at(DrawLocations::ViewportHeight), static_cast<double>(height));
}

TEST(FrameRenderingTest, FullPathDrawsOnceIntoTheWindowWithNoiseOnUnitOne) {
    SceneFixture fixture(64, 48);
    setupScene();
    setSceneTime(2.5f);
    const std::vector<DrawState> draws = fixture.frameAfter(0.0);

    ASSERT_EQ(draws.size(), 1u);
    const DrawState& draw = draws[0];
    EXPECT_EQ(draw.call, "glDrawElements");
    expectFrameUniforms(draw, 1024.0f);
    EXPECT_EQ(draw.framebuffer, Window);
    expectViewport(draw, 64, 48);
    EXPECT_EQ(draw.textures.at(NoiseUnit), fakes::NoiseTextureName);
    EXPECT_EQ(draw.intUniforms.at(DrawLocations::RenderMode), 0);
    EXPECT_EQ(draw.floatUniforms.at(DrawLocations::Time), 2.5);
    EXPECT_FALSE(draw.scissorTest);
}

TEST(FrameRenderingTest, SmallPathRayMarchesTheSquareThenCopiesItWithTheCopyProgram) {
    SceneFixture fixture(64, 48);
    setupScene();
    forceResolution(ResolutionMode::Small, 512);
    setSceneTime(7.0f);
    fixture.frameAfter(0.0);  // the first frame may differ in what it looks up
    const std::vector<DrawState> draws = fixture.frameAfter(0.0);

    ASSERT_EQ(draws.size(), 2u);
    const DrawState& square = draws[0];
    EXPECT_EQ(square.call, "glDrawElements");  // the sky mesh
    expectFrameUniforms(square, 512.0f);
    EXPECT_EQ(square.framebuffer, fakes::OffscreenFramebufferName);
    expectViewport(square, 512, 512);
    EXPECT_EQ(square.intUniforms.at(DrawLocations::RenderMode), 0);
    EXPECT_EQ(square.floatUniforms.at(DrawLocations::Time), 7.0);
    // The noise stays on unit 1 from the frame before.
    EXPECT_EQ(square.textures.at(NoiseUnit), fakes::NoiseTextureName);
    // Only the texels the copy reads are ray-marched: for a 64 x 48 window, the middle 3/4 of
    // the rows, and neither edge's columns (a pixel is 8 texels wide).
    EXPECT_TRUE(square.scissorTest);
    EXPECT_EQ(square.scissor, (std::array<std::int64_t, 4>{3, 67, 506, 378}));

    // The copy: four corners of its own as a strip, reading the square from unit 0.
    const DrawState& copy = draws[1];
    EXPECT_EQ(copy.call, "glDrawArrays");
    EXPECT_EQ(copy.framebuffer, Window);
    // The copy covers every window pixel (the GL test shows it over two different
    // backgrounds), so the window is not cleared before it.
    EXPECT_EQ(copy.clearedSinceBind, 0);
    expectViewport(copy, 64, 48);
    EXPECT_EQ(copy.textures.at(CloudsUnit), fakes::OffscreenTextureName);
    EXPECT_TRUE(copy.texture2DUnits.contains(CloudsUnit));
    EXPECT_EQ(copy.intUniforms.at(DrawLocations::CloudsTexture), CloudsUnit);
    EXPECT_EQ(copy.floatUniforms.at(DrawLocations::CloudsTextureSize), 512.0);
    // The noise is back on unit 1 for the next frame's square.
    EXPECT_EQ(copy.textures.at(NoiseUnit), fakes::NoiseTextureName);
    EXPECT_FALSE(copy.scissorTest);
}

TEST(FrameRenderingTest, TheSquaresBandFollowsTheWindowAndTheWholeSquareIsThereForComparison) {
    struct Case {
        int width;
        int height;
        int side;
        std::array<std::int64_t, 4> band;
    };
    const Case cases[] = {
        {1920, 1080, 256, {0, 56, 256, 144}},   // 16:9: 144 of 256 rows
        {2560, 1080, 512, {0, 148, 512, 216}},  // 21:9: 216 of 512 rows
        {1080, 1920, 512, {112, 0, 288, 512}},  // 9:16: the middle columns
        {800, 800, 512, {0, 0, 512, 512}},      // 1:1: the whole square
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << ", square " << c.side);
        SceneFixture fixture(c.width, c.height);
        setupScene();
        forceResolution(ResolutionMode::Small, c.side);
        fixture.frameAfter(0.0);
        std::vector<DrawState> draws = fixture.frameAfter(0.0);
        ASSERT_EQ(draws.size(), 2u);
        EXPECT_TRUE(draws[0].scissorTest);
        EXPECT_EQ(draws[0].scissor, c.band);
        expectViewport(draws[0], c.side, c.side);

        marchWholeSquare(true);
        draws = fixture.frameAfter(0.0);
        marchWholeSquare(false);
        ASSERT_EQ(draws.size(), 2u);
        EXPECT_FALSE(draws[0].scissorTest);
        expectViewport(draws[0], c.side, c.side);
    }
}

TEST(FrameRenderingTest, TheFirstFrameAlreadyHasTheNoiseOnUnitOneAndTheUnitUniforms) {
    SceneFixture fixture(64, 48);
    setupScene();
    const std::vector<DrawState> draws = fixture.frameAfter(0.0);
    ASSERT_EQ(draws.size(), 1u);
    expectFrameUniforms(draws[0], 1024.0f);
    EXPECT_EQ(draws[0].textures.at(NoiseUnit), fakes::NoiseTextureName);
}

TEST(FrameRenderingTest, EveryFrameSetsProjectionViewSlotAndSkyModelMatrix) {
    SceneFixture fixture(300, 100);
    setupScene();
    fixture.frameAfter(0.0);
    const SceneVariables& scene = sceneVariables();
    const Mat4 projection = perspective(50.0f, 3.0f, 0.1f, 1000.0f);
    EXPECT_EQ(scene.camera->projection().elements, projection.elements);
    Mat4 sky = Mat4::identity();
    sky.at(2, 3) = -100.0f;
    EXPECT_EQ(scene.skyDrawable->modelMatrix().elements, sky.elements);
    const auto& uploads = fixture.recorder.matrixUploads();
    ASSERT_EQ(uploads.size(), 3u);
    EXPECT_EQ(uploads[0].values, sky.elements);
    EXPECT_EQ(uploads[1].values, (projection * scene.camera->view()).elements);
}

// A period sequence fed to one window: the first one is the warm-up, left out of the choice.
// Hidden stands for a pause of drawing (a hidden window) between two periods.
constexpr double Hidden = -1.0;

struct DecisionCase {
    const char* what;
    int width;
    int height;
    std::vector<double> periodsMs;  // the last one repeats for as long as it takes
    int decidingFrame;              // counted from the first frame, which starts the clock
    ResolutionMode mode;
    int size;
};

// Feeds the periods (after a first frame that only starts the clock) until the scene decides;
// the number of the frame that decided, 0 when none did within 40 frames.
int framesUntilDecided(SceneFixture& fixture, const std::vector<double>& periodsMs) {
    fixture.frameAfter(0.0);
    if (sceneVariables().resolution->resolutionDecided()) return 1;
    int frame = 1;
    for (std::size_t next = 0; frame < 40; next = std::min(next + 1, periodsMs.size() - 1)) {
        if (periodsMs[next] == Hidden) {
            interruptFrameMeasurements();
            fakes::sceneClockSeconds() += 5.0;  // counted in, it would call for the 256 square
            interruptFrameMeasurements();
            continue;
        }
        ++frame;
        EXPECT_FALSE(fakes::drewOffscreen(fixture.frameAfter(periodsMs[next]))) << frame;
        if (sceneVariables().resolution->resolutionDecided()) return frame;
    }
    return 0;
}

TEST(FrameRenderingTest, DecidesOnceTheChoiceIsSettledAndChoosesAsTheFullCountWould) {
    const DecisionCase cases[] = {
        {"fast", 1920, 1080, {16.7}, 12, ResolutionMode::Full, 1024},
        // Each threshold from either side: only the full count can tell.
        {"under 25 ms", 1920, 1080, {24.9}, 12, ResolutionMode::Full, 1024},
        {"over 25 ms", 1920, 1080, {25.1}, 12, ResolutionMode::Small, 1024},
        {"under 50 ms", 1920, 1080, {49.9}, 12, ResolutionMode::Small, 1024},
        {"over 50 ms", 1920, 1080, {50.1}, 12, ResolutionMode::Small, 512},
        {"under 100 ms", 1920, 1080, {99.9}, 12, ResolutionMode::Small, 512},
        // Only the tenth period takes the sum past 1000 ms.
        {"over 100 ms", 1920, 1080, {100.1}, 12, ResolutionMode::Small, 256},
        {"210 ms: five periods", 1920, 1080, {210.0}, 7, ResolutionMode::Small, 256},
        {"550 ms: two periods", 1920, 1080, {550.0}, 4, ResolutionMode::Small, 256},
        {"slow from the first period", 1920, 1080, {2000.0}, 3, ResolutionMode::Small, 256},
        {"a slow first period then fast ones",
         1920,
         1080,
         {500.0, 1500.0, 10.0},
         3,
         ResolutionMode::Small,
         256},
        {"a slow first period short of the sum",
         1920,
         1080,
         {500.0, 900.0, 10.0},
         12,
         ResolutionMode::Small,
         512},
        // The warm-up pays for the shader compilation: however slow, it settles nothing.
        {"a slow warm-up then fast ones",
         1920,
         1080,
         {5000.0, 16.7},
         12,
         ResolutionMode::Full,
         1024},
        {"a quick warm-up then slow ones", 1920, 1080, {1.0, 400.0}, 5, ResolutionMode::Small, 256},
        // After a pause the periods start over: the sum before it does not count.
        {"slow, interrupted after one period",
         1920,
         1080,
         {600.0, 600.0, Hidden, 600.0},
         6,
         ResolutionMode::Small,
         256},
        {"fast, interrupted",
         1920,
         1080,
         {16.7, 16.7, 16.7, Hidden, 16.7},
         15,
         ResolutionMode::Full,
         1024},
        // No square has fewer pixels than a preview window: settled before any period.
        {"a small preview", 152, 112, {200.0}, 1, ResolutionMode::Full, 1024},
        {"640x480 at 40 ms", 640, 480, {40.0}, 12, ResolutionMode::Full, 1024},
        {"640x480 at 80 ms", 640, 480, {80.0}, 12, ResolutionMode::Small, 512},
        {"640x480 at 400 ms", 640, 480, {400.0}, 5, ResolutionMode::Small, 256},
    };
    for (const DecisionCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.what << " in " << c.width << "x" << c.height);
        std::array<ResolutionChoice, 2> chosen{};
        for (const bool onlyFullCount : {false, true}) {
            decideOnlyFromTheFullCount(onlyFullCount);
            SceneFixture fixture(c.width, c.height);
            setupScene();
            const int decidingFrame = framesUntilDecided(fixture, c.periodsMs);
            if (!onlyFullCount) {
                EXPECT_EQ(decidingFrame, c.decidingFrame);
            }
            EXPECT_NE(decidingFrame, 0);
            chosen[onlyFullCount] = {sceneVariables().resolution->resolutionMode(),
                                     sceneVariables().resolution->cloudsTextureSize()};
            // The frame after the deciding one is the first drawn with the choice.
            const std::vector<DrawState> next = fixture.frameAfter(c.periodsMs.back());
            EXPECT_EQ(fakes::drewOffscreen(next), c.mode == ResolutionMode::Small);
            ASSERT_FALSE(next.empty());
            EXPECT_EQ(next.front().floatUniforms.at(DrawLocations::CloudsTextureSize),
                      static_cast<double>(c.size));
        }
        decideOnlyFromTheFullCount(false);
        EXPECT_EQ(chosen[0].mode, c.mode);
        EXPECT_EQ(chosen[0].cloudsTextureSize, c.size);
        EXPECT_EQ(chosen[1].mode, chosen[0].mode);
        EXPECT_EQ(chosen[1].cloudsTextureSize, chosen[0].cloudsTextureSize);
    }
}

// A pause of drawing interrupts the measurement before the time passes (and again while it
// lasts); a stop and continue of the process, or a system's sleep, only once it is over.
enum class Pause { OfDrawing, StopAndContinue };

struct PauseCase {
    Pause pause;
    int periodsBefore;  // periods drawn before the pause, the warm-up included
    double periodMs;
    int framesToDecide;  // frames drawn after the pause up to the one that decides
    ResolutionMode mode;
    int size;
};

TEST(FrameRenderingTest, APauseIsLeftOutAndTheDecisionWaitsForTenPeriodsBackToBack) {
    constexpr double PauseMs = 5000.0;  // counted in, it would call for the smallest square
    const PauseCase cases[] = {
        {Pause::OfDrawing, 0, 16.7, 12, ResolutionMode::Full, 1024},  // in the warm-up
        {Pause::OfDrawing, 1, 16.7, 11, ResolutionMode::Full, 1024},
        {Pause::OfDrawing, 5, 16.7, 11, ResolutionMode::Full, 1024},
        {Pause::OfDrawing, 10, 16.7, 11, ResolutionMode::Full, 1024},  // before the last one
        {Pause::StopAndContinue, 0, 16.7, 12, ResolutionMode::Full, 1024},
        {Pause::StopAndContinue, 4, 16.7, 11, ResolutionMode::Full, 1024},
        {Pause::StopAndContinue, 10, 16.7, 11, ResolutionMode::Full, 1024},
        // A slow machine stays slow: the pause neither hides nor adds to it.
        {Pause::OfDrawing, 6, 80.0, 11, ResolutionMode::Small, 512},
        {Pause::StopAndContinue, 6, 80.0, 11, ResolutionMode::Small, 512},
    };
    for (const PauseCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << (c.pause == Pause::OfDrawing ? "pause of drawing" : "stop and continue")
                     << " after " << c.periodsBefore << " periods of " << c.periodMs << " ms");
        SceneFixture fixture(1920, 1080);
        setupScene();
        fixture.frameAfter(0.0);  // starts the clock
        for (int period = 0; period < c.periodsBefore; ++period) fixture.frameAfter(c.periodMs);
        ASSERT_FALSE(sceneVariables().resolution->resolutionDecided());

        if (c.pause == Pause::OfDrawing) interruptFrameMeasurements();
        fakes::sceneClockSeconds() += PauseMs / 1000.0;
        interruptFrameMeasurements();

        for (int frame = 1; frame < c.framesToDecide; ++frame) {
            fixture.frameAfter(c.periodMs);
            EXPECT_FALSE(sceneVariables().resolution->resolutionDecided()) << frame;
        }
        fixture.frameAfter(c.periodMs);
        EXPECT_TRUE(sceneVariables().resolution->resolutionDecided());
        EXPECT_EQ(sceneVariables().resolution->resolutionMode(), c.mode);
        EXPECT_EQ(sceneVariables().resolution->cloudsTextureSize(), c.size);
    }
}

TEST(FrameRenderingTest, TheDecisionIsNeverReopened) {
    SceneFixture fixture(640, 480);  // room for the 256 and 512 squares
    setupScene();
    for (int frame = 1; frame <= 12; ++frame) fixture.frameAfter(10.0);
    ASSERT_TRUE(sceneVariables().resolution->resolutionDecided());
    // The machine turns slow: the average would now call for the smallest square.
    for (int frame = 13; frame <= 40; ++frame) fixture.frameAfter(1000.0);
    EXPECT_EQ(sceneVariables().resolution->resolutionMode(), ResolutionMode::Full);
}

TEST(FrameRenderingTest, AnIncompleteTargetKeepsASlowMachineAtFullResolution) {
    SceneFixture fixture(640, 480);  // room for the 256 and 512 squares
    fixture.recorder.setFramebufferStatus(GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT);
    setupScene();
    for (int frame = 1; frame <= 12; ++frame) fixture.frameAfter(200.0);
    EXPECT_TRUE(sceneVariables().resolution->resolutionDecided());
    EXPECT_EQ(sceneVariables().resolution->resolutionMode(), ResolutionMode::Full);
    EXPECT_FALSE(fakes::drewOffscreen(fixture.frameAfter(200.0)));
}

TEST(FrameRenderingTest, AWindowOfAnotherSizeMeasuresAgainAndDecidesForThatSize) {
    SceneFixture fixture(640, 480);  // room for the 256 and 512 squares
    setupScene();
    for (int frame = 1; frame <= 12; ++frame) fixture.frameAfter(80.0);
    ASSERT_EQ(sceneVariables().resolution->resolutionMode(), ResolutionMode::Small);
    ASSERT_EQ(sceneVariables().resolution->cloudsTextureSize(), 512);

    // Moved onto a small monitor, where the 512 square would have more pixels than the window:
    // the frames after the change are drawn at full resolution, as at the start, and measured.
    gWindowSize.set(400, 300);
    std::vector<DrawState> draws = fixture.frameAfter(150.0);
    EXPECT_FALSE(sceneVariables().resolution->resolutionDecided());
    ASSERT_EQ(draws.size(), 1u);
    expectViewport(draws[0], 400, 300);
    EXPECT_EQ(sceneVariables().camera->projection().elements,
              perspective(50.0f, 400.0f / 300.0f, 0.1f, 1000.0f).elements);
    // After the warm-up, seven periods of 150 ms sum past 1000 ms: the 256 square is settled.
    for (int frame = 2; frame <= 8; ++frame) {
        EXPECT_FALSE(fakes::drewOffscreen(fixture.frameAfter(150.0))) << frame;
        EXPECT_FALSE(sceneVariables().resolution->resolutionDecided()) << frame;
    }
    fixture.frameAfter(150.0);
    ASSERT_TRUE(sceneVariables().resolution->resolutionDecided());
    EXPECT_EQ(sceneVariables().resolution->resolutionMode(), ResolutionMode::Small);
    EXPECT_EQ(sceneVariables().resolution->cloudsTextureSize(), 256);

    // A size that changes during the measurement starts it over; the same size keeps it.
    gWindowSize.set(1920, 1080);
    for (int frame = 1; frame <= 5; ++frame) fixture.frameAfter(30.0);
    gWindowSize.set(2560, 1080);
    for (int frame = 1; frame <= 11; ++frame) fixture.frameAfter(60.0);
    EXPECT_FALSE(sceneVariables().resolution->resolutionDecided());
    fixture.frameAfter(60.0);
    ASSERT_TRUE(sceneVariables().resolution->resolutionDecided());
    EXPECT_EQ(sceneVariables().resolution->cloudsTextureSize(), 512);
    for (int frame = 1; frame <= 20; ++frame) fixture.frameAfter(5.0);
    EXPECT_EQ(sceneVariables().resolution->resolutionMode(), ResolutionMode::Small);
    EXPECT_EQ(sceneVariables().resolution->cloudsTextureSize(), 512);
}

}  // namespace
}  // namespace veltarion
