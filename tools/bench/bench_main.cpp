// veltarion-bench: frame times under the machine's real driver, and the CPU cost of the
// frame code itself.
//   veltarion-bench scene --size WxH [--small S] --frames N   median ms of frame + glFinish
//   veltarion-bench bare  --size WxH --frames N               median ms of the bare shaders
//   veltarion-bench pair  --size WxH [--small S] --frames N   both, frame by frame in turn
//   veltarion-bench band  --size WxH --small S --frames N     the small path's frame with the
//                                                             whole square and with the band
//                                                             the window shows, in turn
//   veltarion-bench stages --size WxH --frames N              literal and shipped fragment
//                                                             stage, bare, in turn
//   veltarion-bench cpu   --frames N                          ns per frame, no-op OpenGL
//   veltarion-bench renderer                                  the driver's renderer string
//   veltarion-bench run --seconds N [--full-count] [--uncapped]
//                                                             the full-screen screensaver
//                                                             (--full-count: deciding only
//                                                             after every measured period;
//                                                             --uncapped: without the frame
//                                                             cap, paced as before it)
// Each measurement prints one number on standard output (pair: the scene's, the bare
// shaders' over the ray-marched size and the median ratio of frames taken in turn; band: the
// band's, the whole square's and the median ratio band / whole; stages: the shipped stage's,
// the literal one's and the median ratio shipped / literal); run prints what the screensaver
// does as it happens (see screensaver_run.h).
#include <GLFW/glfw3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "bare_sky_pass.h"
#include "literal_sky_shader.h"
#include "gl/recording_gl.h"
#include "host/frame_cap.h"
#include "render_options.h"
#include "render_window.h"
#include "screensaver_run.h"
#include "scene/scene.h"
#include "scene/scene_variables.h"

namespace {

using namespace veltarion;
using Clock = std::chrono::steady_clock;

constexpr int UsageExit = 2;
constexpr float BenchTime = 30.0f;
// The CPU measurement's window: its size does not matter, nothing is drawn.
constexpr int CpuWindowSide = 32;

struct BenchOptions {
    std::string kind;
    int width = CpuWindowSide;
    int height = CpuWindowSide;
    int smallSide = 0;
    int frames = 0;
    int seconds = 0;
    bool fullCount = false;
    bool uncapped = false;
};

int usage(const std::string& error) {
    std::fprintf(stderr,
                 "veltarion-bench: %s\n"
                 "usage: veltarion-bench scene --size WxH [--small S] --frames N\n"
                 "       veltarion-bench bare --size WxH --frames N\n"
                 "       veltarion-bench pair --size WxH [--small S] --frames N\n"
                 "       veltarion-bench band --size WxH --small S --frames N\n"
                 "       veltarion-bench stages --size WxH --frames N\n"
                 "       veltarion-bench cpu --frames N\n"
                 "       veltarion-bench renderer\n"
                 "       veltarion-bench run --seconds N [--full-count] [--uncapped]\n",
                 error.c_str());
    return UsageExit;
}

bool parse(int argc, char** argv, BenchOptions& options, std::string& error) {
    if (argc < 2) return error = "no measurement named", false;
    options.kind = argv[1];
    if (options.kind == "renderer") return argc == 2 || (error = "renderer takes nothing", false);
    if (options.kind == "run") {
        if (argc < 4 || std::string(argv[2]) != "--seconds")
            return error = "run takes --seconds N [--full-count] [--uncapped]", false;
        const auto seconds = tools::parsePositiveInt(argv[3]);
        if (!seconds) return error = "bad --seconds '" + std::string(argv[3]) + "'", false;
        options.seconds = *seconds;
        for (int i = 4; i < argc; ++i) {
            const std::string flag = argv[i];
            if (flag == "--full-count")
                options.fullCount = true;
            else if (flag == "--uncapped")
                options.uncapped = true;
            else
                return error = "unknown argument '" + flag + "'", false;
        }
        return true;
    }
    if (options.kind != "scene" && options.kind != "bare" && options.kind != "pair" &&
        options.kind != "band" && options.kind != "stages" && options.kind != "cpu")
        return error = "unknown measurement '" + options.kind + "'", false;
    bool haveSize = false;
    for (int i = 2; i < argc; i += 2) {
        const std::string name = argv[i];
        if (i + 1 >= argc) return error = name + " needs a value", false;
        const std::string value = argv[i + 1];
        if (name == "--size" && options.kind != "cpu") {
            const auto size = tools::parseSize(value);
            if (!size) return error = "bad --size '" + value + "'", false;
            options.width = size->first;
            options.height = size->second;
            haveSize = true;
        } else if (name == "--small" &&
                   (options.kind == "scene" || options.kind == "pair" || options.kind == "band")) {
            const auto side = tools::parsePositiveInt(value);
            if (!side || *side > MaxCloudsTextureSize)
                return error = "bad --small '" + value + "'", false;
            options.smallSide = *side;
        } else if (name == "--frames") {
            const auto frames = tools::parsePositiveInt(value);
            if (!frames) return error = "bad --frames '" + value + "'", false;
            options.frames = *frames;
        } else {
            return error = "unknown argument '" + name + "'", false;
        }
    }
    if (options.frames == 0) return error = "--frames is required", false;
    if (options.kind != "cpu" && !haveSize) return error = "--size is required", false;
    if (options.kind == "band" && options.smallSide == 0)
        return error = "band needs --small S", false;
    return true;
}

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The first frame also pays for the driver's shader compilation, so it is not measured.
template <typename Frame>
double medianFrameMs(int frames, Frame frame) {
    frame();
    std::vector<double> times;
    for (int i = 0; i < frames; ++i) {
        const Clock::time_point start = Clock::now();
        frame();
        times.push_back(millisecondsSince(start));
    }
    return median(times);
}

void setupSettledScene(const BenchOptions& options) {
    setupScene();
    setSceneTime(BenchTime);
    if (options.smallSide > 0)
        forceResolution(ResolutionMode::Small, options.smallSide);
    else
        forceResolution(ResolutionMode::Full, MaxCloudsTextureSize);
}

void sceneFrame() {
    renderFrame();
    gl::glFinish();
}

double sceneFrameMs(const BenchOptions& options) {
    setupSettledScene(options);
    return medianFrameMs(options.frames, sceneFrame);
}

// Frames of two kinds taken in turn, so that a change in the machine's load during the run
// slows both alike. Prints the median time of each and the median of the ratios first /
// second of neighbouring frames. The first frame of each kind, which also pays for the
// driver's shader compilation, is not measured.
template <typename First, typename Second>
void printAlternatingFrameMs(int frames, First first, Second second) {
    first();
    second();
    std::vector<double> firstMs;
    std::vector<double> secondMs;
    std::vector<double> ratios;
    for (int i = 0; i < frames; ++i) {
        Clock::time_point start = Clock::now();
        first();
        firstMs.push_back(millisecondsSince(start));
        start = Clock::now();
        second();
        secondMs.push_back(millisecondsSince(start));
        ratios.push_back(firstMs.back() / secondMs.back());
    }
    std::printf("%.3f %.3f %.4f\n", median(firstMs), median(secondMs), median(ratios));
}

// A scene frame and a bare frame over the pixels the scene ray-marches: both medians and the
// median ratio scene / bare.
void printPairedFrameMs(const BenchOptions& options) {
    setupSettledScene(options);
    tools::BareSkyPass pass;
    const int bareWidth = options.smallSide > 0 ? options.smallSide : options.width;
    const int bareHeight = options.smallSide > 0 ? options.smallSide : options.height;
    printAlternatingFrameMs(options.frames, sceneFrame,
                            [&] { pass.drawAndFinish(bareWidth, bareHeight, BenchTime); });
}

// The small path's frame drawn with only the band of the square that the window shows, and
// with the whole square ray-marched, as before the band: both medians (the band's first) and
// the median ratio band / whole. The window's pixels are the same either way
// (tests/gl/square_band_test.cpp).
void printBandFrameMs(const BenchOptions& options) {
    setupSettledScene(options);
    const auto frameWith = [](bool whole) {
        return [whole] {
            marchWholeSquare(whole);
            sceneFrame();
        };
    };
    printAlternatingFrameMs(options.frames, frameWith(false), frameWith(true));
    marchWholeSquare(false);
}

// The shipped fragment stage and the one written literally from its algorithm, bare, at the
// same size and time: both medians (shipped first) and the median ratio shipped / literal.
void printStageFrameMs(const BenchOptions& options) {
    tools::overlayLiteralSkyFragmentShader();
    tools::BareSkyPass literal(tools::LiteralSkyFragmentShaderId);
    tools::BareSkyPass shipped;
    printAlternatingFrameMs(
        options.frames, [&] { shipped.drawAndFinish(options.width, options.height, BenchTime); },
        [&] { literal.drawAndFinish(options.width, options.height, BenchTime); });
}

double bareFrameMs(const BenchOptions& options) {
    tools::BareSkyPass pass;
    return medianFrameMs(options.frames,
                         [&] { pass.drawAndFinish(options.width, options.height, BenchTime); });
}

double cpuFrameNs(const BenchOptions& options) {
    setupScene();
    // Every entry point answers without a driver and without a log: the frame's own cost.
    const gl::RecordingGL noDriver(gl::RecordingGL::Log::Off);
    // Past the decision, as nearly every frame of a run is.
    for (int i = 0; i <= WarmUpPeriodCount + DecisionPeriodCount + 1; ++i) renderFrame();
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < options.frames; ++i) renderFrame();
    return millisecondsSince(start) * 1.0e6 / options.frames;
}

}  // namespace

int main(int argc, char** argv) {
    BenchOptions options;
    std::string error;
    if (!parse(argc, argv, options, error)) return usage(error);
    // The screensaver opens its own window.
    if (options.kind == "run") {
        decideOnlyFromTheFullCount(options.fullCount);
        capFrameRate(!options.uncapped);
        return tools::runWatchedScreensaver(options.seconds);
    }

    GLFWwindow* window = tools::openRenderWindow(options.width, options.height, "veltarion-bench");
    if (window == nullptr) return 1;
    if (options.kind == "renderer") {
        std::printf("%s\n", reinterpret_cast<const char*>(gl::glGetString(GL_RENDERER)));
        tools::closeRenderWindow(window);
        return 0;
    }
    double result = 0.0;
    if (options.kind == "pair" || options.kind == "band" || options.kind == "stages") {
        if (options.kind == "pair")
            printPairedFrameMs(options);
        else if (options.kind == "band")
            printBandFrameMs(options);
        else
            printStageFrameMs(options);
        tools::closeRenderWindow(window);
        return 0;
    }
    if (options.kind == "scene")
        result = sceneFrameMs(options);
    else if (options.kind == "bare")
        result = bareFrameMs(options);
    else
        result = cpuFrameNs(options);
    std::printf("%.3f\n", result);
    tools::closeRenderWindow(window);
    return 0;
}
