// openWebAddress starts the desktop's handler (xdg-open, found on PATH) with the address as
// its one argument, without a shell in between. A recording xdg-open stands in here.
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/platform.h"

namespace veltarion::platform {
namespace {

namespace fs = std::filesystem;

class RecordingXdgOpen : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "veltarion-xdg-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        directory_ = pattern;
        record_ = directory_ / "record";
        ASSERT_EQ(::mkfifo(record_.c_str(), 0600), 0);
        // Each argument on a line of its own, so that splitting by a shell would show.
        std::ofstream(directory_ / "xdg-open")
            << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << record_.string()
            << "'\n";
        fs::permissions(directory_ / "xdg-open", fs::perms::owner_all);
        if (const char* path = std::getenv("PATH")) {
            savedPath_ = path;
        }
        ::setenv("PATH", (directory_.string() + ":" + savedPath_.value_or("/usr/bin:/bin")).c_str(),
                 1);
        // Opened before the handler starts, so its write finds a reader; non-blocking so a
        // handler that never starts fails the test instead of hanging it.
        reader_ = ::open(record_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(reader_, 0);
    }
    void TearDown() override {
        if (savedPath_) {
            ::setenv("PATH", savedPath_->c_str(), 1);
        }
        if (reader_ >= 0) {
            ::close(reader_);
        }
        std::error_code ignored;
        fs::remove_all(directory_, ignored);
    }

    // Everything the handler wrote, up to its end of output.
    std::string recordedArguments() {
        std::string text;
        bool writerSeen = false;
        for (;;) {
            pollfd readable{reader_, POLLIN, 0};
            if (::poll(&readable, 1, 30000) <= 0) {
                ADD_FAILURE() << "xdg-open did not write within 30 s";
                return text;
            }
            char buffer[256];
            const ssize_t got = ::read(reader_, buffer, sizeof buffer);
            if (got > 0) {
                text.append(buffer, static_cast<std::size_t>(got));
                writerSeen = true;
            } else if (got == 0 && (writerSeen || (readable.revents & POLLHUP) != 0)) {
                return text;  // the handler closed its end
            } else if (got < 0 && errno != EAGAIN) {
                ADD_FAILURE() << "read failed: " << errno;
                return text;
            }
        }
    }

  private:
    fs::path directory_;
    fs::path record_;
    std::optional<std::string> savedPath_;
    int reader_ = -1;
};

TEST_F(RecordingXdgOpen, AddressIsPassedAsOneArgument) {
    openWebAddress("https://veltarion.example/about", nullptr);
    EXPECT_EQ(recordedArguments(), "https://veltarion.example/about\n");
}

TEST_F(RecordingXdgOpen, ShellCharactersReachTheHandlerUntouched) {
    const std::string address = "https://veltarion.example/a b;echo x|$(id)&`id`'\"";
    openWebAddress(address.c_str(), nullptr);
    EXPECT_EQ(recordedArguments(), address + "\n");
}

}  // namespace
}  // namespace veltarion::platform
