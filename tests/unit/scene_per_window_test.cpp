// One scene per window against the fake driver: a later window's scene draws with programs
// and buffers of its own (only the noise texture is the first one's), keeps its own off-screen
// target, size and aspect, and makes its own resolution choice from its own frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "math/matrix_math.h"
#include "scene_test_support.h"

namespace veltarion {
namespace {

using Calls = std::vector<std::string>;

// Builds the first scene, then another one for a window of `otherSize`, which stays current.
SceneVariables* setupFirstAndOtherScene(const WindowSize& otherSize) {
    setupScene();
    SceneVariables* other = addScene(&otherSize);
    makeSceneCurrent(other);
    setupScene();
    return other;
}

TEST(ScenePerWindowTest, ALaterSceneMakesItsOwnProgramsBuffersAndTargetAndSharesTheNoise) {
    fakes::SceneFixture fixture(64, 48);
    setupScene();
    const SceneVariables& first = sceneVariables();
    const Calls firstPrograms = fixture.recorder.callTexts("glCreateProgram");

    WindowSize otherSize;
    otherSize.set(80, 40);
    SceneVariables* other = addScene(&otherSize);
    makeSceneCurrent(other);
    fixture.recorder.clear();
    setupScene();

    // Uniform values live in a program: a program of its own holds this window's time, whatever
    // another window's context set in its own (shared, Mesa drew the later windows with an
    // earlier frame's uniforms). The buffers follow the program's attribute locations.
    EXPECT_EQ(fixture.recorder.callTexts("glCreateProgram"), firstPrograms);
    for (const char* call :
         {"glCompileShader", "glGenBuffers", "glBufferData", "glGetAttribLocation"}) {
        EXPECT_FALSE(fixture.recorder.callsTo(call).empty()) << call;
    }
    // The noise texture never changes after its upload: made once, sampled by every window.
    // The one texture made here is the off-screen target's.
    EXPECT_EQ(fixture.recorder.callsTo("glGenTextures").size(), 1u);
    // A framebuffer object belongs to one context: the window has its own target.
    EXPECT_EQ(fixture.recorder.callTexts("glGenFramebuffers"), Calls{"glGenFramebuffers(1, data)"});
    EXPECT_EQ(fixture.recorder.callTexts("glTexImage2D"),
              Calls{"glTexImage2D(3553, 0, 6407, 1024, 1024, 0, 6407, 5121, null)"});
    EXPECT_NE(other->frameBufferTexture, first.frameBufferTexture);

    EXPECT_NE(other->programRegistry, first.programRegistry);
    EXPECT_NE(other->squareCopy, first.squareCopy);
    EXPECT_EQ(other->noiseTexture, first.noiseTexture);
    EXPECT_NE(other->skyDrawable->buffers().vertexBuffer(),
              first.skyDrawable->buffers().vertexBuffer());
    EXPECT_NE(other->skyDrawable->buffers().indexBuffer(),
              first.skyDrawable->buffers().indexBuffer());
    // Its own records: scene state, camera, statistics, decision.
    EXPECT_NE(other->sceneState.get(), first.sceneState.get());
    EXPECT_NE(other->camera.get(), first.camera.get());
    EXPECT_NE(&other->resolution->frameStatistics(), &first.resolution->frameStatistics());
    EXPECT_FALSE(other->resolution->resolutionDecided());
    EXPECT_EQ(other->renderModeLocation, first.renderModeLocation);
    EXPECT_EQ(other->windowSize, &otherSize);
    EXPECT_EQ(first.windowSize, &gWindowSize);
}

TEST(ScenePerWindowTest, EachSceneDrawsAtItsWindowsSizeAndDecidesFromItsOwnFrames) {
    fakes::SceneFixture fixture(640, 480);
    WindowSize otherSize;
    otherSize.set(1280, 480);
    SceneVariables* other = setupFirstAndOtherScene(otherSize);

    // The first window keeps up with the display, the other one is slow.
    makeSceneCurrent(firstScene());
    for (int frame = 1; frame <= 15; ++frame) fixture.frameAfter(5.0);
    makeSceneCurrent(other);
    for (int frame = 1; frame <= 15; ++frame) fixture.frameAfter(300.0);

    EXPECT_EQ(firstScene()->resolution->resolutionMode(), ResolutionMode::Full);
    EXPECT_EQ(other->resolution->resolutionMode(), ResolutionMode::Small);
    EXPECT_EQ(other->resolution->cloudsTextureSize(), 256);

    makeSceneCurrent(firstScene());
    const std::vector<fakes::DrawState> firstDraws = fixture.frameAfter(5.0);
    ASSERT_EQ(firstDraws.size(), 1u);
    EXPECT_EQ(firstDraws[0].viewport, (std::array<std::int64_t, 4>{0, 0, 640, 480}));
    EXPECT_EQ(sceneVariables().camera->projection().elements,
              perspective(50.0f, 640.0f / 480.0f, 0.1f, 1000.0f).elements);

    makeSceneCurrent(other);
    const std::vector<fakes::DrawState> otherDraws = fixture.frameAfter(300.0);
    ASSERT_EQ(otherDraws.size(), 2u);
    EXPECT_EQ(otherDraws[0].viewport, (std::array<std::int64_t, 4>{0, 0, 256, 256}));
    EXPECT_EQ(otherDraws[1].viewport, (std::array<std::int64_t, 4>{0, 0, 1280, 480}));
    EXPECT_EQ(sceneVariables().camera->projection().elements,
              perspective(50.0f, 1280.0f / 480.0f, 0.1f, 1000.0f).elements);
}

// The main loop with the fake clock: the other window is drawn and shown without waiting,
// then the primary one, whose swap waits for the next refresh of a 60 Hz display. A window's
// drawing takes its cost: each ray-march draw moves the clock on by it.
class LoopModel {
  public:
    static constexpr double RefreshMs = 1000.0 / 60.0;
    static constexpr int Passes = 20;  // the decisions are made by then

    // One window drawing for `firstCostMs`, with another for `otherCostMs` when that is set.
    LoopModel(double firstCostMs, std::optional<double> otherCostMs) : fixture_(1920, 1080) {
        otherSize_.set(1920, 1080);
        setDrawnWindowCount(otherCostMs ? 2 : 1);
        setupScene();
        costs_[firstScene()] = firstCostMs;
        if (otherCostMs) {
            other_ = addScene(&otherSize_);
            makeSceneCurrent(other_);
            setupScene();
            costs_[other_] = *otherCostMs;
        }
        fixture_.recorder.answers.glDrawElements = [this](auto&&...) {
            fakes::sceneClockSeconds() += costs_.at(&sceneVariables()) / 1000.0;
        };
        fixture_.recorder.clear();
    }

    void run() {
        for (int pass = 0; pass < Passes; ++pass) {
            if (other_ != nullptr) {
                makeSceneCurrent(other_);
                renderFrame();
            }
            makeSceneCurrent(firstScene());
            renderFrame();
            const double nowMs = fakes::sceneClockSeconds() * 1000.0;
            fakes::sceneClockSeconds() = (std::floor(nowMs / RefreshMs) + 1.0) * RefreshMs / 1000.0;
        }
    }

    static ResolutionChoice choiceOf(const SceneVariables& scene) {
        EXPECT_TRUE(scene.resolution->resolutionDecided());
        return {scene.resolution->resolutionMode(), scene.resolution->cloudsTextureSize()};
    }
    ResolutionChoice first() const { return choiceOf(*firstScene()); }
    ResolutionChoice other() const { return choiceOf(*other_); }
    std::size_t finishes() const { return fixture_.recorder.callsTo("glFinish").size(); }

  private:
    fakes::SceneFixture fixture_;
    WindowSize otherSize_;
    SceneVariables* other_ = nullptr;
    std::map<const SceneVariables*, double> costs_;
};

ResolutionChoice aloneAt(double costMs) {
    LoopModel alone(costMs, std::nullopt);
    alone.run();
    // One window keeps deciding from its frame periods, and never waits for its drawing.
    EXPECT_EQ(alone.finishes(), 0u);
    return alone.first();
}

void expectChoice(const ResolutionChoice& actual, const ResolutionChoice& expected) {
    EXPECT_EQ(actual.mode, expected.mode);
    if (expected.mode == ResolutionMode::Small) {
        EXPECT_EQ(actual.cloudsTextureSize, expected.cloudsTextureSize);
    }
}

TEST(ScenePerWindowTest, TwoWindowsDrawnInTurnEachDecideAsTheyWouldAlone) {
    struct Case {
        double firstCostMs;
        double otherCostMs;
        ResolutionChoice firstAlone;
        ResolutionChoice otherAlone;
        int firstCostsCounted;  // costs after the warm-up that settle each choice
        int otherCostsCounted;
    };
    constexpr ResolutionChoice Full{ResolutionMode::Full, 1024};
    constexpr ResolutionChoice Square1024{ResolutionMode::Small, 1024};
    constexpr ResolutionChoice Square512{ResolutionMode::Small, 512};
    constexpr ResolutionChoice Square256{ResolutionMode::Small, 256};
    const Case cases[] = {
        // Two slow monitors: not halved by each other.
        {30.0, 30.0, Square1024, Square1024, DecisionPeriodCount, DecisionPeriodCount},
        // A slow primary leaves a fast monitor alone.
        {30.0, 8.0, Square1024, Full, DecisionPeriodCount, DecisionPeriodCount},
        {8.0, 70.0, Full, Square512, DecisionPeriodCount, DecisionPeriodCount},
        // Nine costs of 120 ms sum past 1000 ms: the 256 square is settled a frame early.
        {120.0, 30.0, Square256, Square1024, 9, DecisionPeriodCount},
        {5.0, 5.0, Full, Full, DecisionPeriodCount, DecisionPeriodCount},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.firstCostMs << " ms and " << c.otherCostMs << " ms");
        expectChoice(aloneAt(c.firstCostMs), c.firstAlone);
        expectChoice(aloneAt(c.otherCostMs), c.otherAlone);

        LoopModel both(c.firstCostMs, c.otherCostMs);
        both.run();
        expectChoice(both.first(), c.firstAlone);
        expectChoice(both.other(), c.otherAlone);
        // Drawings are waited for only while measuring: two per frame and window, for the
        // frames whose costs decide (a cost counts at the next frame, once no stop came
        // between).
        const auto measuredFrames = [](int counted) { return WarmUpPeriodCount + counted + 1; };
        EXPECT_EQ(both.finishes(),
                  2u * (measuredFrames(c.firstCostsCounted) + measuredFrames(c.otherCostsCounted)));
    }
}

// The processor of the graphics card as one queue that every context's drawings join: work
// runs in the order it was given, whichever context gave it, and glFinish in a context
// returns once that context's last drawing has run, with everything queued before it.
class QueuedLoopModel {
  public:
    static constexpr double RefreshMs = 1000.0 / 60.0;
    static constexpr int Passes = 30;

    // Windows drawn in turn, the primary one last; each drawing queues `costMs` of work.
    // Every window but `measuring` has decided already (full resolution).
    QueuedLoopModel(const std::vector<double>& costsMs, std::size_t measuring)
        : fixture_(1920, 1080) {
        const std::size_t count = costsMs.size();
        sizes_.resize(count);
        setDrawnWindowCount(static_cast<int>(count));
        // The primary's scene is built first: the others sample its noise texture.
        for (std::size_t built = 0; built < count; ++built) {
            const std::size_t i = (built + count - 1) % count;
            sizes_[i].set(1920, 1080);
            SceneVariables* scene = i + 1 == count ? firstScene() : addScene(&sizes_[i]);
            makeSceneCurrent(scene);
            setupScene();
            if (i != measuring) forceResolution(ResolutionMode::Full, MaxCloudsTextureSize);
            costs_[scene] = costsMs[i];
            scenes_.push_back(scene);
        }
        // Drawn in the windows' order: the primary's scene last.
        order_.assign(scenes_.begin() + 1, scenes_.end());
        order_.push_back(scenes_.front());
        measuring_ = order_[measuring];
        fixture_.recorder.answers.glDrawElements = [this](auto&&...) {
            queue_.push_back({&sceneVariables(), costs_.at(&sceneVariables())});
        };
        fixture_.recorder.answers.glFinish = [this](auto&&...) { finish(&sceneVariables()); };
    }

    // One pass after another: each window is drawn and swapped (its swap queues nothing and
    // does not wait), then, as the main loop does, finishDrawingForMeasurements with its
    // context current unless `finishing` is false; the primary's swap waits for the refresh.
    void run(bool finishing) {
        for (int pass = 0; pass < Passes; ++pass) {
            for (SceneVariables* scene : order_) {
                makeSceneCurrent(scene);
                renderFrame();
                if (finishing) finishDrawingForMeasurements();
            }
            // The refresh: the queue runs meanwhile.
            runQueue(queue_.size());
            const double nowMs = fakes::sceneClockSeconds() * 1000.0;
            fakes::sceneClockSeconds() = (std::floor(nowMs / RefreshMs) + 1.0) * RefreshMs / 1000.0;
        }
    }

    const SceneVariables& measuring() const { return *measuring_; }

  private:
    struct Work {
        const SceneVariables* scene;
        double costMs;
    };

    void runQueue(std::size_t items) {
        for (std::size_t i = 0; i < items; ++i)
            fakes::sceneClockSeconds() += queue_[i].costMs / 1000.0;
        queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(items));
    }

    void finish(const SceneVariables* scene) {
        for (std::size_t i = queue_.size(); i-- > 0;) {
            if (queue_[i].scene == scene) {
                runQueue(i + 1);
                return;
            }
        }
    }

    fakes::SceneFixture fixture_;
    std::vector<WindowSize> sizes_;
    std::vector<SceneVariables*> scenes_;  // in the order they were built
    std::vector<SceneVariables*> order_;
    SceneVariables* measuring_ = nullptr;
    std::map<const SceneVariables*, double> costs_;
    std::vector<Work> queue_;
};

TEST(ScenePerWindowTest, AWindowThatJoinsLaterMeasuresItsOwnDrawingOnly) {
    // A window drawn after a slow one that has decided: its own 10 ms keep full resolution.
    QueuedLoopModel joined({35.0, 10.0, 5.0}, 1);
    joined.run(true);
    ASSERT_TRUE(joined.measuring().resolution->resolutionDecided());
    EXPECT_EQ(joined.measuring().resolution->resolutionMode(), ResolutionMode::Full);

    // Were the slow window's drawing not finished first, the joining window's first glFinish
    // would return at once and its second one would wait for both: 45 ms, a 1024 square.
    QueuedLoopModel unfinished({35.0, 10.0, 5.0}, 1);
    unfinished.run(false);
    ASSERT_TRUE(unfinished.measuring().resolution->resolutionDecided());
    EXPECT_EQ(unfinished.measuring().resolution->resolutionMode(), ResolutionMode::Small);

    // The primary window, drawn last, measuring after two others.
    QueuedLoopModel primary({30.0, 30.0, 10.0}, 2);
    primary.run(true);
    ASSERT_TRUE(primary.measuring().resolution->resolutionDecided());
    EXPECT_EQ(primary.measuring().resolution->resolutionMode(), ResolutionMode::Full);
}

TEST(ScenePerWindowTest, AStopDuringAMeasuredDrawingIsNotCounted) {
    fakes::SceneFixture fixture(1920, 1080);
    setDrawnWindowCount(2);
    setupScene();
    ASSERT_TRUE(sceneVariables().resolution->decidesFromDrawingCost());
    constexpr double DrawingMs = 10.0;
    bool stopped = false;
    fixture.recorder.answers.glDrawElements = [&](auto&&...) {
        fakes::sceneClockSeconds() += DrawingMs / 1000.0;
        // The process is stopped for five seconds in the middle of the sixth drawing.
        if (stopped) return;
        if (sceneVariables().resolution->drawingCost().count() == 5) {
            fakes::sceneClockSeconds() += 5.0;
            stopped = true;
        }
    };
    int frames = 0;
    while (!sceneVariables().resolution->resolutionDecided() && frames < 40) {
        renderFrame();
        ++frames;
        // The main loop hears of the stop after the pass (SIGCONT, a wake-up).
        if (stopped && frames == 6) interruptFrameMeasurements();
    }
    ASSERT_TRUE(sceneVariables().resolution->resolutionDecided());
    EXPECT_EQ(sceneVariables().resolution->resolutionMode(), ResolutionMode::Full);
    // The costs after the stop decide: ten more, back to back.
    EXPECT_EQ(frames, 6 + DecisionPeriodCount + 1);
}

TEST(ScenePerWindowTest, ARemovedWindowsSceneDeletesItsOwnObjectsOnlyAndTheFirstDrawsOn) {
    fakes::SceneFixture fixture(64, 48);
    WindowSize otherSize;
    otherSize.set(32, 32);
    SceneVariables* other = setupFirstAndOtherScene(otherSize);
    const GLuint otherFramebuffer = other->frameBuffer;
    const GLuint otherTexture = other->frameBufferTexture;
    const GLuint otherVertices = other->skyDrawable->buffers().vertexBuffer();
    const GLuint firstVertices = firstScene()->skyDrawable->buffers().vertexBuffer();
    fixture.recorder.clear();

    removeScene(other);
    EXPECT_EQ(fixture.recorder.callTexts("glDeleteFramebuffers"),
              Calls{"glDeleteFramebuffers(1, data)"});
    EXPECT_EQ(fixture.recorder.callTexts("glDeleteTextures"), Calls{"glDeleteTextures(1, data)"});
    // Its own buffers go; the first scene's stay, and so does the noise texture it made.
    const std::vector<GLuint>& deleted = fixture.recorder.deletedBuffers();
    EXPECT_NE(std::find(deleted.begin(), deleted.end(), otherVertices), deleted.end());
    EXPECT_EQ(std::find(deleted.begin(), deleted.end(), firstVertices), deleted.end());
    EXPECT_EQ(&sceneVariables(), firstScene());
    EXPECT_NE(sceneVariables().frameBuffer, otherFramebuffer);
    EXPECT_NE(sceneVariables().frameBufferTexture, otherTexture);
    EXPECT_EQ(fixture.frameAfter(5.0).size(), 1u);
    // The first scene is never removed.
    removeScene(firstScene());
    EXPECT_NE(firstScene()->skyDrawable, nullptr);
}

TEST(ScenePerWindowTest, TeardownLeavesTheFirstSceneAloneAndCurrent) {
    fakes::SceneFixture fixture(64, 48);
    setupScene();
    const std::size_t programsOfAFirstScene = fixture.recorder.callsTo("glCreateProgram").size();
    WindowSize otherSize;
    otherSize.set(32, 32);
    makeSceneCurrent(addScene(&otherSize));
    setupScene();

    teardownScene();
    EXPECT_EQ(&sceneVariables(), firstScene());
    EXPECT_EQ(sceneVariables().skyDrawable, nullptr);
    EXPECT_EQ(sceneVariables().windowSize, &gWindowSize);
    // Built again from nothing, it makes its own programs.
    fixture.recorder.clear();
    setupScene();
    EXPECT_EQ(fixture.recorder.callsTo("glCreateProgram").size(), programsOfAFirstScene);
}

}  // namespace
}  // namespace veltarion
