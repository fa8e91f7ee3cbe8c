// One window's resolution decision: what it measures (the periods between its frames, or what
// its own drawing costs while several windows share the loop), when the measurements settle
// the choice between full resolution and a square, and the choice once made for the size it
// was measured at.
#pragma once

#include "scene/drawing_cost.h"
#include "scene/frame_statistics.h"
#include "scene/resolution_mode.h"
#include "scene/window_size.h"

namespace veltarion {

class ResolutionDecision {
  public:
    // Open for a window of `window`'s size, as restart() leaves it. `windowNumber` names the
    // window in the diagnostic lines; `clock` as for FrameStatistics (nullptr: glfwGetTime);
    // without a usable off-screen target (`squareUsable` false) every choice is full
    // resolution.
    ResolutionDecision(int windowNumber, FrameStatistics::Clock clock, bool squareUsable,
                       const WindowSize& window, bool sharesTheLoop);

    // Opens the decision again for a window of `window`'s size, as for a new window: full
    // resolution, no measurement yet. With `sharesTheLoop` (several windows are drawn in each
    // pass of the loop) it decides from the drawing's cost, else from the frame period.
    void restart(const WindowSize& window, bool sharesTheLoop);

    // The start of a frame drawn at `window`'s size. A size other than the one the decision was
    // measured (or made) at opens it again, as restart() with `sharesTheLoop`: the window moved
    // onto another monitor, or its monitor changed its mode. Then marks the frame boundary for
    // the frame period.
    void frameStarts(const WindowSize& window, bool sharesTheLoop);
    // Around the frame's drawing: while the drawing's cost decides, they measure it.
    void drawingStarts();
    void drawingEnds();
    // The end of the frame: decides once the measurements so far settle the choice. The choice
    // takes effect from the next frame.
    void frameEnds(const WindowSize& window);

    // The period under way, and the drawing cost measured last, hold a pause (nothing was
    // drawn, or the process or the system was asleep): both are left out.
    void interrupt();
    // Settles on `mode` and `cloudsTextureSize` as if measured, for `window`'s size.
    void force(ResolutionMode mode, int cloudsTextureSize, const WindowSize& window);

    // How the next frame is drawn, and whether that is settled for the window's size.
    ResolutionMode resolutionMode() const { return resolutionMode_; }
    int cloudsTextureSize() const { return cloudsTextureSize_; }
    bool resolutionDecided() const { return resolutionDecided_; }
    // Whether it decides from the drawing's cost; and whether the next frame's drawing is
    // measured (its context is then finished around it).
    bool decidesFromDrawingCost() const { return decidesFromDrawingCost_; }
    bool measuresDrawingCost() const { return decidesFromDrawingCost_ && !resolutionDecided_; }

    const FrameStatistics& frameStatistics() const { return frameStatistics_; }
    const DrawingCostMeter& drawingCost() const { return drawingCost_; }

  private:
    struct Sample {
        int count;  // samples so far, this one included
        int run;    // samples back to back since the last pause, this one included
        float milliseconds;
    };

    Sample lastSample() const;
    int sumMeasuredSamples();
    void report(const WindowSize& window, int periods) const;

    int windowNumber_;
    bool squareUsable_;
    FrameStatistics frameStatistics_;
    // Read instead of the frame statistics while several windows share the loop.
    DrawingCostMeter drawingCost_;
    // Set when the decision opens while several windows share the loop; kept until it opens
    // again.
    bool decidesFromDrawingCost_ = false;
    ResolutionMode resolutionMode_ = ResolutionMode::Full;
    int cloudsTextureSize_ = MaxCloudsTextureSize;
    bool resolutionDecided_ = false;
    // The window size the decision is measured (or was made) for.
    int measuredWidth_ = 0;
    int measuredHeight_ = 0;
    // Sum of the samples after the warm-up, taken back to back, seen so far.
    float decisionPeriodsTotalMs_ = 0.0f;
};

// With true, a decision settles only once it has every sample of the full count, as it did
// before it settled as soon as the samples decide the choice; false (the default) goes back to
// deciding early. For comparing the two: the choice is the same either way.
void decideOnlyFromTheFullCount(bool onlyFullCount);

}  // namespace veltarion
