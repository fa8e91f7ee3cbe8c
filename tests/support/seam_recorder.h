// Takes over the message-box, failure-screen and exit seams while it lives and records what
// reaches them; the previous functions (and recorder) come back on destruction.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform.h"

namespace veltarion::fakes {

struct ShownBox {
    std::string text;
    std::string caption;
    platform::MessageIcon icon;
};

class SeamRecorder {
  public:
    // Every box, failure screen and exit is also handed to `alsoTell`, as ("box", "text,
    // caption, icon"), ("screen", "reason") or ("exit", "code"), so a call log can hold them
    // in order with other calls.
    using Listener = std::function<void(const std::string& event, const std::string& details)>;
    explicit SeamRecorder(Listener alsoTell = {})
        : alsoTell_(std::move(alsoTell)),
          previousBox_(platform::setMessageBoxFunction(&recordBox)),
          previousScreen_(platform::setFailureScreenFunction(&recordScreen)),
          previousExit_(platform::setExitFunction(&recordExit)),
          previousRecorder_(active()) {
        active() = this;
    }
    ~SeamRecorder() {
        active() = previousRecorder_;
        platform::setMessageBoxFunction(previousBox_);
        platform::setFailureScreenFunction(previousScreen_);
        platform::setExitFunction(previousExit_);
    }
    SeamRecorder(const SeamRecorder&) = delete;
    SeamRecorder& operator=(const SeamRecorder&) = delete;

    const std::vector<ShownBox>& boxes() const { return boxes_; }
    const std::vector<platform::FailureScreen>& screens() const { return screens_; }
    const std::vector<int>& exitCodes() const { return exitCodes_; }
    // The boxes as "caption: text", the form most checks read best in.
    std::vector<std::string> boxTexts() const {
        std::vector<std::string> texts;
        for (const ShownBox& box : boxes_) texts.push_back(box.caption + ": " + box.text);
        return texts;
    }
    // The reasons of the failure screens, in order.
    std::vector<std::string> screenReasons() const {
        std::vector<std::string> reasons;
        for (const platform::FailureScreen& screen : screens_) reasons.push_back(screen.reason);
        return reasons;
    }
    bool quiet() const { return boxes_.empty() && screens_.empty() && exitCodes_.empty(); }
    void clear() {
        boxes_.clear();
        screens_.clear();
        exitCodes_.clear();
    }

  private:
    static SeamRecorder*& active() {
        static SeamRecorder* recorder = nullptr;
        return recorder;
    }
    static void recordBox(const char* text, const char* caption, platform::MessageIcon icon) {
        SeamRecorder& self = *active();
        self.boxes_.push_back({text, caption, icon});
        if (self.alsoTell_) {
            const char* iconName =
                icon == platform::MessageIcon::Information ? "information" : "warning";
            std::string details = text;
            details.append(", ").append(caption).append(", ").append(iconName);
            self.alsoTell_("box", details);
        }
    }
    static void recordScreen(const platform::FailureScreen& screen) {
        SeamRecorder& self = *active();
        self.screens_.push_back(screen);
        if (self.alsoTell_) self.alsoTell_("screen", screen.reason);
    }
    static void recordExit(int code) {
        SeamRecorder& self = *active();
        self.exitCodes_.push_back(code);
        if (self.alsoTell_) self.alsoTell_("exit", std::to_string(code));
    }

    Listener alsoTell_;
    platform::MessageBoxFunction previousBox_;
    platform::FailureScreenFunction previousScreen_;
    platform::ExitFunction previousExit_;
    SeamRecorder* previousRecorder_;
    std::vector<ShownBox> boxes_;
    std::vector<platform::FailureScreen> screens_;
    std::vector<int> exitCodes_;
};

}  // namespace veltarion::fakes
