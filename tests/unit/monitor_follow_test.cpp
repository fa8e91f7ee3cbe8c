// The full-screen windows following the monitors, on a desk of scripted monitors and windows:
// the primary window tries every usable monitor when its own goes, waits hidden when none is
// usable and follows the next change; the other windows close, move and open as before. The
// desk's windows behave as Wayland's do: placing a hidden window does not show it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/monitor_follow.h"

namespace veltarion {
namespace {

GLFWmonitor* monitorNumbered(int number) {
    return reinterpret_cast<GLFWmonitor*>(static_cast<std::uintptr_t>(0x100 * number));
}
GLFWmonitor* const Laptop = monitorNumbered(1);
GLFWmonitor* const Projector = monitorNumbered(2);
GLFWmonitor* const Television = monitorNumbered(3);

struct Monitor {
    GLFWmonitor* handle;
    std::optional<MonitorArea> area;  // none: no current mode
    bool usable = true;
};

struct Window {
    GLFWmonitor* monitor;  // null: lost it
    MonitorArea area;
    bool visible = true;
};

class ScriptedDesk final : public MonitorDesk {
  public:
    std::vector<Monitor> listed;
    GLFWmonitor* systemPrimary = nullptr;
    std::vector<Window> windows;  // 0: the primary one
    std::vector<std::string> actions;

    const Monitor* find(GLFWmonitor* monitor) const {
        const auto found = std::find_if(listed.begin(), listed.end(),
                                        [&](const Monitor& m) { return m.handle == monitor; });
        return found != listed.end() ? &*found : nullptr;
    }
    // GLFW takes a window off a monitor that goes away.
    void unplug(GLFWmonitor* monitor) {
        std::erase_if(listed, [&](const Monitor& m) { return m.handle == monitor; });
        if (systemPrimary == monitor) systemPrimary = listed.empty() ? nullptr : listed[0].handle;
        for (Window& window : windows)
            if (window.monitor == monitor) window.monitor = nullptr;
    }

    std::vector<GLFWmonitor*> monitors() override {
        std::vector<GLFWmonitor*> handles;
        for (const Monitor& m : listed) handles.push_back(m.handle);
        return handles;
    }
    GLFWmonitor* systemPrimaryMonitor() override { return systemPrimary; }
    std::optional<MonitorArea> area(GLFWmonitor* monitor) override {
        const Monitor* m = find(monitor);
        return m ? m->area : std::nullopt;
    }
    bool usable(GLFWmonitor* monitor) override {
        const Monitor* m = find(monitor);
        return m && m->area && m->usable;
    }
    std::size_t windowCount() override { return windows.size(); }
    GLFWmonitor* windowMonitor(std::size_t window) override { return windows.at(window).monitor; }
    MonitorArea windowArea(std::size_t window) override { return windows.at(window).area; }
    void placeWindow(std::size_t window, GLFWmonitor* monitor) override {
        actions.push_back("place " + std::to_string(window) + " on " + name(monitor));
        // As on Wayland: a hidden window stays hidden where it is placed.
        windows.at(window) = {monitor, *find(monitor)->area, windows.at(window).visible};
    }
    void closeWindow(std::size_t window) override {
        EXPECT_NE(window, 0u) << "the primary window never closes";
        actions.push_back("close " + std::to_string(window) + " of " +
                          name(windows[window].monitor));
        windows.erase(windows.begin() + static_cast<std::ptrdiff_t>(window));
    }
    void openWindow(GLFWmonitor* monitor) override {
        actions.push_back("open on " + name(monitor));
        windows.push_back({monitor, *find(monitor)->area, true});
    }
    void hidePrimary() override {
        actions.push_back("hide the primary");
        windows.at(0).visible = false;
    }
    // As GLFW: a full-screen window cannot be shown, and a shown one stays as it is.
    void showPrimary() override {
        Window& primary = windows.at(0);
        if (primary.monitor != nullptr || primary.visible) return;
        actions.push_back("show the primary");
        primary.visible = true;
    }

    static std::string name(GLFWmonitor* monitor) {
        if (monitor == Laptop) return "laptop";
        if (monitor == Projector) return "projector";
        if (monitor == Television) return "television";
        return "nothing";
    }
};

constexpr MonitorArea LaptopPanel{0, 0, 1366, 768};
constexpr MonitorArea ProjectorBeside{1366, 0, 800, 600};
constexpr MonitorArea TelevisionBeside{2166, 0, 3840, 2160};

// A laptop (the primary) with a projector and a television beside it, each with its window.
ScriptedDesk threeMonitors() {
    ScriptedDesk desk;
    desk.listed = {
        {Laptop, LaptopPanel}, {Projector, ProjectorBeside}, {Television, TelevisionBeside}};
    desk.systemPrimary = Laptop;
    desk.windows = {
        {Laptop, LaptopPanel}, {Projector, ProjectorBeside}, {Television, TelevisionBeside}};
    return desk;
}

using Actions = std::vector<std::string>;

TEST(MonitorFollow, ThePrimaryTakesTheFirstOtherWindowsMonitorWhoseWindowCloses) {
    ScriptedDesk desk = threeMonitors();
    desk.unplug(Laptop);
    followMonitors(desk);
    EXPECT_EQ(desk.actions, (Actions{"close 1 of projector", "place 0 on projector"}));
    ASSERT_EQ(desk.windows.size(), 2u);
    EXPECT_EQ(desk.windows[0].monitor, Projector);
    EXPECT_EQ(desk.windows[0].area, ProjectorBeside);
    EXPECT_EQ(desk.windows[1].monitor, Television);
}

TEST(MonitorFollow, ThePrimaryTriesEveryMonitorUntilOneIsUsable) {
    ScriptedDesk desk = threeMonitors();
    // The projector's mode reads as zero wide for a moment: the television is next.
    desk.listed[1].usable = false;
    desk.unplug(Laptop);
    followMonitors(desk);
    EXPECT_EQ(desk.actions, (Actions{"close 2 of television", "place 0 on television"}));
    ASSERT_EQ(desk.windows.size(), 2u);
    EXPECT_EQ(desk.windows[0].monitor, Television);
    EXPECT_TRUE(desk.windows[0].visible);
    // The projector's window stays where it is; nothing else is opened over it.
    EXPECT_EQ(desk.windows[1].monitor, Projector);
}

TEST(MonitorFollow, WithoutOtherWindowsThePrimaryTakesTheSystemsPrimaryOrAnyListedMonitor) {
    ScriptedDesk desk;
    desk.listed = {
        {Laptop, LaptopPanel}, {Projector, ProjectorBeside, false}, {Television, TelevisionBeside}};
    desk.systemPrimary = Projector;  // not usable: the list is tried in its order
    desk.windows = {{nullptr, LaptopPanel}};
    desk.listed[0].usable = false;
    followMonitors(desk);
    EXPECT_EQ(desk.actions, (Actions{"place 0 on television"}));
}

TEST(MonitorFollow, WithNoUsableMonitorThePrimaryWaitsHiddenAndFollowsTheNextChange) {
    ScriptedDesk desk = threeMonitors();
    desk.unplug(Projector);
    desk.unplug(Television);
    followMonitors(desk);
    desk.actions.clear();

    desk.unplug(Laptop);
    followMonitors(desk);
    EXPECT_EQ(desk.actions, Actions{"hide the primary"});
    EXPECT_FALSE(desk.windows[0].visible);
    EXPECT_EQ(desk.windows[0].monitor, nullptr);

    // A monitor comes back whose mode cannot be used yet: still waiting.
    desk.actions.clear();
    desk.listed = {{Projector, ProjectorBeside, false}};
    followMonitors(desk);
    EXPECT_EQ(desk.actions, Actions{"hide the primary"});

    // Its mode is set: the next change shows the primary, then puts it there, and nothing
    // more (placed first, it could not be shown, and would stay hidden).
    desk.actions.clear();
    desk.listed[0].usable = true;
    followMonitors(desk);
    EXPECT_EQ(desk.actions, (Actions{"show the primary", "place 0 on projector"}));
    EXPECT_TRUE(desk.windows[0].visible);
    EXPECT_EQ(desk.windows[0].area, ProjectorBeside);

    // A second monitor after that gets a window of its own.
    desk.actions.clear();
    desk.listed.push_back({Television, TelevisionBeside});
    followMonitors(desk);
    EXPECT_EQ(desk.actions, Actions{"open on television"});
}

TEST(MonitorFollow, AnotherWindowWhoseMonitorWentCloses) {
    ScriptedDesk desk = threeMonitors();
    desk.unplug(Projector);
    followMonitors(desk);
    EXPECT_EQ(desk.actions, Actions{"close 1 of nothing"});
    ASSERT_EQ(desk.windows.size(), 2u);
    EXPECT_EQ(desk.windows[1].monitor, Television);
}

TEST(MonitorFollow, AMonitorThatChangedItsModeHasItsWindowPlacedOverItAgain) {
    ScriptedDesk desk = threeMonitors();
    // The 4:3 projector is replaced by a 16:9 one on the same output.
    desk.listed[1].area = MonitorArea{1366, 0, 1280, 720};
    followMonitors(desk);
    EXPECT_EQ(desk.actions, Actions{"place 1 on projector"});
    EXPECT_EQ(desk.windows[1].area, (MonitorArea{1366, 0, 1280, 720}));
    // Nothing changed since: nothing to do.
    desk.actions.clear();
    followMonitors(desk);
    EXPECT_TRUE(desk.actions.empty());
}

TEST(MonitorFollow, MirroredMonitorsShareOneWindowAndAnUnshownMonitorGetsOne) {
    ScriptedDesk desk = threeMonitors();
    desk.listed[1].area = LaptopPanel;  // the projector now mirrors the laptop
    followMonitors(desk);
    EXPECT_EQ(desk.actions, Actions{"close 1 of projector"});

    desk.actions.clear();
    desk.listed[1].area = ProjectorBeside;  // mirroring switched off
    followMonitors(desk);
    EXPECT_EQ(desk.actions, Actions{"open on projector"});
}

TEST(MonitorFollow, AMonitorAlreadyHasAWindowWhenItOrOneAtItsAreaIsShown) {
    // The laptop and the projector sit apart, the television mirrors the laptop, and a
    // fourth monitor has no current mode.
    GLFWmonitor* const Modeless = monitorNumbered(4);
    const auto areaOf = [&](GLFWmonitor* monitor) -> std::optional<MonitorArea> {
        if (monitor == Laptop || monitor == Television) return LaptopPanel;
        if (monitor == Projector) return ProjectorBeside;
        return std::nullopt;
    };
    struct Case {
        const char* name;
        GLFWmonitor* monitor;
        std::vector<GLFWmonitor*> shown;
        bool hasWindow;
    };
    const Case cases[] = {
        {"nothing shown", Laptop, {}, false},
        {"itself shown", Projector, {Laptop, Projector}, true},
        {"a mirror of it shown", Television, {Laptop}, true},
        {"another area shown", Projector, {Laptop, Television}, false},
        {"a monitor gone among the shown", Projector, {nullptr}, false},
        {"no mode, itself shown", Modeless, {Modeless}, true},
        {"no mode shares no area", Modeless, {Laptop}, false},
        {"shown without a mode covers no area", Laptop, {Modeless}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(alreadyHasWindow(c.monitor, c.shown, areaOf), c.hasWindow) << c.name;
    }
}

}  // namespace
}  // namespace veltarion
