#include "scene/resolution_decision.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "platform/platform.h"

namespace veltarion {

namespace {

bool& decidesOnlyFromTheFullCount() {
    static bool onlyFullCount = false;
    return onlyFullCount;
}

std::string sizeText(int width, int height) {
    return std::to_string(width) + "x" + std::to_string(height);
}

std::string windowText(int windowNumber, const WindowSize& window) {
    return "window " + std::to_string(windowNumber) + ", " + sizeText(window.width, window.height);
}

}  // namespace

void decideOnlyFromTheFullCount(bool onlyFullCount) {
    decidesOnlyFromTheFullCount() = onlyFullCount;
}

ResolutionDecision::ResolutionDecision(int windowNumber, FrameStatistics::Clock clock,
                                       bool squareUsable, const WindowSize& window,
                                       bool sharesTheLoop)
    : windowNumber_(windowNumber),
      squareUsable_(squareUsable),
      frameStatistics_(clock != nullptr ? FrameStatistics(clock) : FrameStatistics()),
      drawingCost_(clock) {
    restart(window, sharesTheLoop);
}

void ResolutionDecision::restart(const WindowSize& window, bool sharesTheLoop) {
    measuredWidth_ = window.width;
    measuredHeight_ = window.height;
    frameStatistics_.restart();
    drawingCost_.restart();
    // As a window that joins now would: several windows share the loop, or one is left.
    decidesFromDrawingCost_ = sharesTheLoop;
    resolutionMode_ = ResolutionMode::Full;
    cloudsTextureSize_ = MaxCloudsTextureSize;
    resolutionDecided_ = false;
    decisionPeriodsTotalMs_ = 0.0f;
}

// A decision holds for the size it was measured at. A window that has another size now
// measures again from this frame on and decides again as a new window does, drawing at full
// resolution meanwhile.
void ResolutionDecision::frameStarts(const WindowSize& window, bool sharesTheLoop) {
    if (window.width != measuredWidth_ || window.height != measuredHeight_) {
        platform::writeDiagnostic(windowText(windowNumber_, window) + ": was " +
                                  sizeText(measuredWidth_, measuredHeight_) + ", measuring again");
        restart(window, sharesTheLoop);
    }
    frameStatistics_.tick();
}

void ResolutionDecision::drawingStarts() {
    if (measuresDrawingCost()) drawingCost_.begin();
}

void ResolutionDecision::drawingEnds() {
    if (measuresDrawingCost()) drawingCost_.end();
}

// Decides as soon as the samples so far settle the choice, which is then the one the full
// count of samples would make: a slow machine leaves the slideshow of full-resolution frames
// after one to three of them, not after a dozen.
void ResolutionDecision::frameEnds(const WindowSize& window) {
    if (resolutionDecided_) return;
    const int measured = sumMeasuredSamples();
    if (decidesOnlyFromTheFullCount() && measured < DecisionPeriodCount) return;
    const std::int64_t windowPixels = static_cast<std::int64_t>(window.width) * window.height;
    const std::optional<ResolutionChoice> choice = settledResolution(
        decisionPeriodsTotalMs_, measured, cloudsTextureSize_, squareUsable_, windowPixels);
    if (!choice) return;
    resolutionMode_ = choice->mode;
    cloudsTextureSize_ = choice->cloudsTextureSize;
    resolutionDecided_ = true;
    report(window, measured);
}

void ResolutionDecision::interrupt() {
    frameStatistics_.interrupt();
    drawingCost_.interrupt();
}

void ResolutionDecision::force(ResolutionMode mode, int cloudsTextureSize,
                               const WindowSize& window) {
    resolutionMode_ = mode;
    cloudsTextureSize_ = cloudsTextureSize;
    resolutionDecided_ = true;
    measuredWidth_ = window.width;
    measuredHeight_ = window.height;
}

// Alone, a window's frame period is what its drawing costs, paced by the display. Sharing the
// loop, the period is every window's drawing plus the wait: the window's own cost decides.
// A drawing cost holds drawing alone, so a pause between frames never enters it, and one
// during the drawing (a stop of the process) drops that cost as it drops a frame period.
ResolutionDecision::Sample ResolutionDecision::lastSample() const {
    if (decidesFromDrawingCost_) {
        return {drawingCost_.count(), drawingCost_.runLength(), drawingCost_.lastCost()};
    }
    return {frameStatistics_.count(), frameStatistics_.runLength(), frameStatistics_.lastPeriod()};
}

// Samples taken back to back after the warm-up, this frame's included, summed into
// decisionPeriodsTotalMs_; each sample is summed exactly once, in the frame that recorded it.
int ResolutionDecision::sumMeasuredSamples() {
    const auto [count, run, lastMs] = lastSample();
    // Only samples taken back to back count: after a pause the sum starts over.
    const int measured = count > WarmUpPeriodCount ? std::min(run, count - WarmUpPeriodCount) : 0;
    if (measured <= 1) decisionPeriodsTotalMs_ = 0.0f;
    if (measured >= 1) decisionPeriodsTotalMs_ += lastMs;
    return measured;
}

void ResolutionDecision::report(const WindowSize& window, int periods) const {
    std::string measured =
        std::to_string(periods) + " of " + std::to_string(DecisionPeriodCount) + " periods";
    if (periods > 0) {
        char average[32];
        std::snprintf(average, sizeof average, "%.1f",
                      static_cast<double>(decisionPeriodsTotalMs_ / static_cast<float>(periods)));
        measured += std::string(", ") + average + " ms on average";
    }
    const std::string chosen = resolutionMode_ == ResolutionMode::Full
                                   ? "full resolution"
                                   : "square " + std::to_string(cloudsTextureSize_);
    platform::writeDiagnostic(windowText(windowNumber_, window) + ": " + measured + " (" +
                              (decidesFromDrawingCost_ ? "drawing cost" : "frame period") +
                              "): " + chosen);
}

}  // namespace veltarion
