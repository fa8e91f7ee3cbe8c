// The values the sky program receives as uniforms: viewport size and time.
#pragma once

namespace veltarion {

class SceneState {
  public:
    explicit SceneState(float time) : time_(time) {}

    void setViewport(float width, float height) {
        width_ = width;
        height_ = height;
    }
    void setTime(float seconds) { time_ = seconds; }

    float width() const { return width_; }
    float height() const { return height_; }
    float time() const { return time_; }

  private:
    // Set by every frame before it draws; zero only until the first frame.
    float width_ = 0.0f;
    float height_ = 0.0f;
    float time_;
};

}  // namespace veltarion
