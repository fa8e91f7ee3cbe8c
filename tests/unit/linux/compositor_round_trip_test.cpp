// Bounded round trips against stand-ins for a compositor on a real socket: one that answers
// wl_display.sync as a compositor does, one that takes the connection and never speaks, one
// that goes quiet after its first answer, one that hangs up, and sockets nobody serves.
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <wayland-client.h>

#include "platform/wayland/compositor_round_trip.h"

namespace veltarion::platform::wayland {
namespace {

// Short: a stand-in that stays silent costs each test this long.
constexpr double Bound = 0.3;

enum class Manner {
    Answers,            // every sync
    AnswersOnce,        // the first sync, then reads on and stays silent
    NeverSpeaks,        // reads on, answers nothing
    HangsUp,            // closes every connection it takes
    TakesNoNewClients,  // listens with a full queue and never takes one
};

sockaddr_un addressOf(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    return address;
}

// A socket bound at `path`, listening when `queue` is given.
int boundSocket(const std::string& path, std::optional<int> queue) {
    const int server = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_un address = addressOf(path);
    EXPECT_EQ(::bind(server, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    if (queue) {
        EXPECT_EQ(::listen(server, *queue), 0);
    }
    return server;
}

void put(std::vector<std::uint32_t>& out, std::uint32_t sender, std::uint32_t opcode,
         std::uint32_t argument) {
    out.insert(out.end(), {sender, (12u << 16) | opcode, argument});
}

// The compositor's side of the wire: requests of (object, size << 16 | opcode, arguments),
// in host byte order. Only wl_display.sync (object 1, opcode 0, a new callback id) is
// answered: wl_callback.done on the callback, then wl_display.delete_id for it.
class StandInCompositor {
  public:
    StandInCompositor(const std::string& path, Manner manner) : manner_(manner) {
        if (manner == Manner::TakesNoNewClients) {
            // A queue of none holds one waiting client: the next connect is turned away.
            server_ = boundSocket(path, 0);
            queued_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            const sockaddr_un address = addressOf(path);
            EXPECT_EQ(
                ::connect(queued_, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
            return;
        }
        server_ = boundSocket(path, 4);
        thread_ = std::thread([this] { serve(); });
    }

    ~StandInCompositor() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        if (queued_ >= 0) ::close(queued_);
        ::close(server_);
    }

    int syncsAnswered() const { return answered_; }

  private:
    void serve() {
        std::vector<int> clients;
        while (!stop_) {
            std::vector<pollfd> watched{{server_, POLLIN, 0}};
            for (const int client : clients) watched.push_back({client, POLLIN, 0});
            if (::poll(watched.data(), watched.size(), 20) <= 0) continue;
            if ((watched[0].revents & POLLIN) != 0) {
                const int client = ::accept4(server_, nullptr, nullptr, SOCK_CLOEXEC);
                if (manner_ == Manner::HangsUp) {
                    ::close(client);
                } else {
                    clients.push_back(client);
                }
            }
            for (std::size_t i = 1; i < watched.size(); ++i) {
                if ((watched[i].revents & (POLLIN | POLLHUP)) != 0) readRequests(watched[i].fd);
            }
        }
        for (const int client : clients) ::close(client);
    }

    void readRequests(int client) {
        std::uint32_t words[64];
        const ssize_t got = ::read(client, words, sizeof words);
        if (got <= 0) return;
        std::vector<std::uint32_t> reply;
        for (std::size_t at = 0; at + 3 <= static_cast<std::size_t>(got) / 4;) {
            const std::uint32_t object = words[at];
            const std::uint32_t size = words[at + 1] >> 16;
            const std::uint32_t opcode = words[at + 1] & 0xffff;
            if (object == 1 && opcode == 0 && answers()) {
                const std::uint32_t callback = words[at + 2];
                put(reply, callback, 0, 7);  // wl_callback.done(serial)
                put(reply, 1, 1, callback);  // wl_display.delete_id
                ++answered_;
            }
            at += size / 4;
            if (size < 8) break;
        }
        if (!reply.empty()) {
            EXPECT_EQ(::write(client, reply.data(), reply.size() * 4),
                      static_cast<ssize_t>(reply.size() * 4));
        }
    }

    bool answers() const {
        return manner_ == Manner::Answers || (manner_ == Manner::AnswersOnce && answered_ == 0);
    }

    Manner manner_;
    int server_ = -1;
    int queued_ = -1;
    std::atomic<bool> stop_{false};
    std::atomic<int> answered_{0};
    std::thread thread_;
};

class CompositorRoundTrip : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "veltarion-wl-XXXXXX");
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        runtime_ = pattern;
        const char* previous = std::getenv("XDG_RUNTIME_DIR");
        if (previous != nullptr) previousRuntime_ = previous;
        hadRuntime_ = previous != nullptr;
        ::setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
    }

    void TearDown() override {
        if (hadRuntime_) {
            ::setenv("XDG_RUNTIME_DIR", previousRuntime_.c_str(), 1);
        } else {
            ::unsetenv("XDG_RUNTIME_DIR");
        }
        std::filesystem::remove_all(runtime_);
    }

    std::string socketPath(const char* name) const { return runtime_ + "/" + name; }

    std::string runtime_;
    std::string previousRuntime_;
    bool hadRuntime_ = false;
};

const char* named(CompositorAnswer answer) {
    switch (answer) {
        case CompositorAnswer::Answered:
            return "Answered";
        case CompositorAnswer::Silent:
            return "Silent";
        case CompositorAnswer::Gone:
            return "Gone";
    }
    return "?";
}

TEST_F(CompositorRoundTrip, AskingTellsAnsweringSilentAndGoneApart) {
    struct Case {
        Manner manner;
        CompositorAnswer expected;
    };
    const Case cases[] = {
        {Manner::Answers, CompositorAnswer::Answered},
        {Manner::NeverSpeaks, CompositorAnswer::Silent},
        {Manner::TakesNoNewClients, CompositorAnswer::Silent},
        {Manner::HangsUp, CompositorAnswer::Gone},
    };
    int number = 0;
    for (const Case& row : cases) {
        const std::string name = "wayland-" + std::to_string(++number);
        StandInCompositor compositor(socketPath(name.c_str()), row.manner);
        // By name in XDG_RUNTIME_DIR, and by the socket's full path.
        EXPECT_STREQ(named(askCompositor(name.c_str(), Bound)), named(row.expected)) << name;
        EXPECT_STREQ(named(askCompositor(socketPath(name.c_str()).c_str(), Bound)),
                     named(row.expected))
            << name << " by path";
    }
}

TEST_F(CompositorRoundTrip, SocketsNobodyServesAreGone) {
    // A socket file left by a compositor that crashed: bound, nobody listening.
    ::close(boundSocket(socketPath("wayland-left"), std::nullopt));
    EXPECT_STREQ(named(askCompositor("wayland-left", Bound)), "Gone");
    EXPECT_STREQ(named(askCompositor("wayland-never-made", Bound)), "Gone");
    // No name at all is wayland-0, as libwayland takes it.
    EXPECT_STREQ(named(askCompositor(nullptr, Bound)), "Gone");
    StandInCompositor compositor(socketPath("wayland-0"), Manner::Answers);
    EXPECT_STREQ(named(askCompositor(nullptr, Bound)), "Answered");
}

TEST_F(CompositorRoundTrip, OneConnectionAnswersAgainAndAgainUntilTheCompositorGoesQuiet) {
    StandInCompositor steady(socketPath("wayland-steady"), Manner::Answers);
    const CompositorConnection connection =
        connectToCompositor(socketPath("wayland-steady"), Bound);
    ASSERT_NE(connection.display, nullptr);
    for (int ask = 0; ask < 5; ++ask) {
        EXPECT_STREQ(named(roundTrip(connection.display, Bound)), "Answered") << ask;
    }
    EXPECT_EQ(steady.syncsAnswered(), 5);
    wl_display_disconnect(connection.display);

    // What the watch meets when a compositor hangs after it started.
    StandInCompositor quiet(socketPath("wayland-quiet"), Manner::AnswersOnce);
    const CompositorConnection later = connectToCompositor(socketPath("wayland-quiet"), Bound);
    ASSERT_NE(later.display, nullptr);
    EXPECT_STREQ(named(roundTrip(later.display, Bound)), "Answered");
    EXPECT_STREQ(named(roundTrip(later.display, Bound)), "Silent");
    // A connection whose round trip went unanswered can ask again: silent as well.
    EXPECT_STREQ(named(roundTrip(later.display, Bound)), "Silent");
    wl_display_disconnect(later.display);
}

TEST_F(CompositorRoundTrip, SocketPathsAsLibwaylandFindsThem) {
    EXPECT_EQ(compositorSocketPath("wayland-1"), runtime_ + "/wayland-1");
    EXPECT_EQ(compositorSocketPath(nullptr), runtime_ + "/wayland-0");
    EXPECT_EQ(compositorSocketPath("/run/elsewhere/wayland-9"), "/run/elsewhere/wayland-9");
    EXPECT_EQ(compositorSocketPath(("/" + std::string(200, 'x')).c_str()), std::nullopt);
    ::unsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(compositorSocketPath("wayland-1"), std::nullopt);
    EXPECT_EQ(compositorSocketPath("/run/elsewhere/wayland-9"), "/run/elsewhere/wayland-9");
}

}  // namespace
}  // namespace veltarion::platform::wayland
