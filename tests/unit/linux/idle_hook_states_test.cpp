// veltarion-idle's decisions: when the screensaver starts, when a fire of GNOME's idle watch
// means nothing, and its command line.
#include <cstdint>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "idle_hook/idle_hook_states.h"

namespace veltarion::idle_hook {
namespace {

using Action = IdleHookAction;
using Event = IdleHookEvent;
using State = IdleHookState;

// Names for the failure messages. There is no default branch, so a compiler that warns about
// unhandled enumerators points here when a state is added; the "?" is for values outside the
// enumeration.
const char* name(State state) {
    switch (state) {
        case State::Armed:
            return "Armed";
        case State::Running:
            return "Running";
        case State::WaitingForActivity:
            return "WaitingForActivity";
        case State::Inhibited:
            return "Inhibited";
    }
    return "?";
}

const char* name(Event event) {
    switch (event) {
        case Event::IdleAndFree:
            return "IdleAndFree";
        case Event::IdleButInhibited:
            return "IdleButInhibited";
        case Event::UserActive:
            return "UserActive";
        case Event::EndedAfterActivity:
            return "EndedAfterActivity";
        case Event::EndedWithoutActivity:
            return "EndedWithoutActivity";
    }
    return "?";
}

// One row of the table: in `state`, `event` must give `step`, which holds both the next state and
// the action to take.
struct Transition {
    State state;
    Event event;
    IdleHookStep step;
};

TEST(IdleHookStates, EveryStateAndEvent) {
    const Transition table[] = {
        // Waiting for the idle watch: start unless something inhibits idle.
        {State::Armed, Event::IdleAndFree, {State::Running, Action::StartScreensaver}},
        {State::Armed, Event::IdleButInhibited, {State::Inhibited, Action::WatchForActivity}},
        {State::Armed, Event::UserActive, {State::Armed, Action::Nothing}},
        {State::Armed, Event::EndedAfterActivity, {State::Armed, Action::Nothing}},
        {State::Armed, Event::EndedWithoutActivity, {State::Armed, Action::Nothing}},
        // Running: never a second one; its end decides what the next fire means.
        {State::Running, Event::IdleAndFree, {State::Running, Action::Nothing}},
        {State::Running, Event::IdleButInhibited, {State::Running, Action::Nothing}},
        {State::Running, Event::UserActive, {State::Running, Action::Nothing}},
        {State::Running, Event::EndedAfterActivity, {State::Armed, Action::Nothing}},
        {State::Running,
         Event::EndedWithoutActivity,
         {State::WaitingForActivity, Action::WatchForActivity}},
        // It has run in this idle period: a fire (an inhibitor let go) waits for the user.
        {State::WaitingForActivity,
         Event::IdleAndFree,
         {State::WaitingForActivity, Action::Nothing}},
        {State::WaitingForActivity,
         Event::IdleButInhibited,
         {State::WaitingForActivity, Action::Nothing}},
        {State::WaitingForActivity, Event::UserActive, {State::Armed, Action::Nothing}},
        {State::WaitingForActivity,
         Event::EndedAfterActivity,
         {State::WaitingForActivity, Action::Nothing}},
        {State::WaitingForActivity,
         Event::EndedWithoutActivity,
         {State::WaitingForActivity, Action::Nothing}},
        // Inhibited when the watch fired: checked again at the next fire of the period.
        {State::Inhibited, Event::IdleAndFree, {State::Running, Action::StartScreensaver}},
        {State::Inhibited, Event::IdleButInhibited, {State::Inhibited, Action::WatchForActivity}},
        {State::Inhibited, Event::UserActive, {State::Armed, Action::Nothing}},
        {State::Inhibited, Event::EndedAfterActivity, {State::Inhibited, Action::Nothing}},
        {State::Inhibited, Event::EndedWithoutActivity, {State::Inhibited, Action::Nothing}},
    };
    // Four states times five events make 20 rows. A removed row fails here, and a new state or
    // event needs its rows and a new number.
    EXPECT_EQ(std::size(table), 4u * 5u) << "one row for each state and event";
    for (const Transition& row : table) {
        const IdleHookStep step = nextIdleHookStep(row.state, row.event);
        EXPECT_EQ(step, row.step) << name(row.state) << " + " << name(row.event) << " gave "
                                  << name(step.state) << ", action "
                                  << static_cast<int>(step.action);
    }
}

// Checks the rules over sequences of events, where the table above checks single steps.
TEST(IdleHookStates, OnlyAStartingStepStartsAndOnlyFromIdleness) {
    // Over every path of up to six events from Armed: a start follows an idle fire with
    // nothing inhibiting, and never comes while one runs.
    const Event events[] = {Event::IdleAndFree, Event::IdleButInhibited, Event::UserActive,
                            Event::EndedAfterActivity, Event::EndedWithoutActivity};
    // `running` is worked out from the actions and events alone, not from `state`, so the two can
    // be checked against each other.
    struct Path {
        State state;
        bool running;
    };
    std::vector<Path> paths{{State::Armed, false}};
    // Each round extends every path by each possible event. From Armed there are three, so one
    // path becomes 3, and those become 11, as a running screensaver can also end in two ways.
    // Paths that reach the same state are not merged.
    for (int depth = 0; depth < 6; ++depth) {
        std::vector<Path> next;
        for (const Path& path : paths) {
            for (const Event event : events) {
                const bool ended =
                    event == Event::EndedAfterActivity || event == Event::EndedWithoutActivity;
                // Without this the walk would contain ends of a screensaver that never started,
                // which the table covers as single steps.
                if (ended && !path.running) continue;  // only a running one ends
                const IdleHookStep step = nextIdleHookStep(path.state, event);
                if (step.action == Action::StartScreensaver) {
                    EXPECT_FALSE(path.running) << "a second screensaver from " << name(path.state);
                    EXPECT_EQ(event, Event::IdleAndFree) << name(path.state);
                }
                // A start sets it, an end clears it and other events leave it as it was.
                const bool running =
                    step.action == Action::StartScreensaver || (path.running && !ended);
                // Holds in both directions: the Running state without a started screensaver fails,
                // and so does a running one in any other state.
                EXPECT_EQ(running, step.state == State::Running) << name(step.state);
                next.push_back({step.state, running});
            }
        }
        paths = std::move(next);
    }
}

// The end is judged from two durations in milliseconds: how long the user has been idle and how
// long the screensaver ran. An idle time shorter than the run means that there was input during
// it. With 200 against 60000, the last input came 59800 ms after the start.
TEST(IdleHookStates, TheEndTellsWhetherTheUserWasActiveMeanwhile) {
    struct Case {
        std::uint64_t idle, ran;
        Event event;
    };
    // Equal times count as no activity, which also settles 0 and 0. In the row 663000 and 63000
    // the user had already been idle for 600000 ms at the start, so nothing was touched during the
    // run.
    const Case cases[] = {
        {200, 60000, Event::EndedAfterActivity},      // the key that ended it
        {59999, 60000, Event::EndedAfterActivity},    // a move at the very start
        {60000, 60000, Event::EndedWithoutActivity},  // ended from outside (SIGTERM)
        {663000, 63000, Event::EndedWithoutActivity},
        {0, 0, Event::EndedWithoutActivity},  // failed to start
    };
    for (const Case& row : cases) {
        EXPECT_EQ(screensaverEnd(row.idle, row.ran), row.event)
            << "idle " << row.idle << " ms, ran " << row.ran << " ms";
    }
}

// No argument gives 600 seconds, and one argument must be plain digits from 1 to 86400, which is
// one day. Anything else gives no value, so signs, spaces, units and a second argument are refused
// rather than partly read.
TEST(IdleHookStates, CommandLine) {
    struct Case {
        std::vector<const char*> arguments;
        std::optional<std::uint32_t> seconds;
    };
    // 4294967297 is 2 to the power of 32 plus 1 and would become a valid 1 if it were cut to 32
    // bits, so it must be refused before any narrowing.
    const Case cases[] = {
        {{}, 600},
        {{"3"}, 3},
        {{"1"}, 1},
        {{"86400"}, 86400},
        {{"86401"}, std::nullopt},
        {{"0"}, std::nullopt},
        {{"-5"}, std::nullopt},
        {{"+5"}, std::nullopt},
        {{" 5"}, std::nullopt},
        {{"5s"}, std::nullopt},
        {{""}, std::nullopt},
        {{"4294967297"}, std::nullopt},
        {{"3", "4"}, std::nullopt},
    };
    for (const Case& row : cases) {
        // The row without arguments has no first element to print, so it gets a text of its own.
        const char* first = row.arguments.empty() ? "(none)" : row.arguments[0];
        EXPECT_EQ(parseIdleSeconds(row.arguments), row.seconds) << first;
    }
}

}  // namespace
}  // namespace veltarion::idle_hook
