#include "idle_hook/idle_hook_states.h"

#include <charconv>
#include <cstring>

namespace veltarion::idle_hook {

IdleHookStep nextIdleHookStep(IdleHookState state, IdleHookEvent event) {
    using Action = IdleHookAction;
    using Event = IdleHookEvent;
    using State = IdleHookState;
    switch (state) {
        case State::Armed:
        case State::Inhibited:
            if (event == Event::IdleAndFree) return {State::Running, Action::StartScreensaver};
            if (event == Event::IdleButInhibited)
                return {State::Inhibited, Action::WatchForActivity};
            // Active while inhibited: a new idle period, whose fire is a fresh one.
            if (event == Event::UserActive) return {State::Armed, Action::Nothing};
            return {state, Action::Nothing};
        case State::Running:
            // Never a second screensaver: fires and activity wait for its end.
            if (event == Event::EndedAfterActivity) return {State::Armed, Action::Nothing};
            if (event == Event::EndedWithoutActivity)
                return {State::WaitingForActivity, Action::WatchForActivity};
            return {state, Action::Nothing};
        case State::WaitingForActivity:
            if (event == Event::UserActive) return {State::Armed, Action::Nothing};
            return {state, Action::Nothing};
    }
    return {state, Action::Nothing};
}

IdleHookEvent screensaverEnd(std::uint64_t idleMilliseconds, std::uint64_t ranMilliseconds) {
    return idleMilliseconds < ranMilliseconds ? IdleHookEvent::EndedAfterActivity
                                              : IdleHookEvent::EndedWithoutActivity;
}

std::optional<std::uint32_t> parseIdleSeconds(std::span<const char* const> arguments) {
    if (arguments.empty()) return DefaultIdleSeconds;
    if (arguments.size() > 1) return std::nullopt;
    const char* text = arguments[0];
    const char* end = text + std::strlen(text);
    std::uint32_t seconds = 0;
    const auto [stop, error] = std::from_chars(text, end, seconds);
    if (error != std::errc() || stop != end || seconds < 1 || seconds > LongestIdleSeconds)
        return std::nullopt;
    return seconds;
}

}  // namespace veltarion::idle_hook
