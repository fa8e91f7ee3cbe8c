// The single-instance lock: held across processes of the same user, dropped by the kernel
// when the holder dies (even by SIGKILL), never inherited by programs the holder starts, and
// never placed in a directory that someone else could reach.
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/posix/instance_marker_posix.h"
#include "platform/platform.h"

// The holder child hands this to posix_spawnp, so the program it starts runs with the test's own
// environment, including its PATH.
extern char** environ;

namespace veltarion::platform {
namespace {

namespace fs = std::filesystem;
using posix::MarkerLock;

// A fresh directory with the given mode, removed with everything in it afterwards.
class TemporaryDirectory {
  public:
    // mkdtemp creates the directory with mode 0700, and the chmod that follows sets the requested
    // mode. Unlike a mode given to mkdir, chmod is not filtered by the umask, so 0777 and 01777
    // really arrive on disk.
    explicit TemporaryDirectory(mode_t mode) {
        std::string pattern = (fs::temp_directory_path() / "veltarion-marker-XXXXXX").string();
        // mkdtemp overwrites the six X characters in place, which is why it gets the string's own
        // writable buffer; afterwards the pattern holds the real path.
        if (::mkdtemp(pattern.data()) == nullptr) {
            ADD_FAILURE() << "mkdtemp failed: " << errno;
        }
        path_ = pattern;
        ::chmod(path_.c_str(), mode);
    }
    ~TemporaryDirectory() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

// Sets a variable for the life of the object and puts back what was there. Guards on one variable
// may nest, as with DISPLAY in the fixture and again in a test, because destruction in reverse
// order restores the inner value first.
class ScopedEnvironment {
  public:
    ScopedEnvironment(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            // Copied before setenv runs, since changing the environment can invalidate the pointer
            // getenv returned.
            saved_ = old;
        }
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnvironment() {
        if (saved_) {
            ::setenv(name_, saved_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

  private:
    // Only the pointer is kept, so the name must outlive the object; the callers here pass string
    // literals.
    const char* name_;
    // Empty means the variable did not exist, which is different from existing with an empty
    // value: the first is unset again, the second is set again.
    std::optional<std::string> saved_;
};

// Locks once taken stay for the process's life, so every test uses a name of its own.
std::string uniqueMarkerName() {
    // This is null outside a running test, so the function must be called from a test body or from
    // a fixture's construction.
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name =
        std::string("VELTARION_TEST_") + test->name() + "_" + std::to_string(::getpid());
    // The name becomes part of a file name, where a slash would point into a subdirectory:
    // "OnlyAPrivateRealDirectoryIsUsed/Private" has to end up as
    // "OnlyAPrivateRealDirectoryIsUsed_Private".
    std::replace(name.begin(), name.end(), '/', '_');  // parameterised test names have slashes
    return name;
}

// Runs `acquireInstanceMarker(name)` in a forked child and returns what it answered.
bool acquireInChildProcess(const std::string& name) {
    // The child leaves through _exit so that it runs none of the test program's exit handlers and
    // flushes no copied output buffers. A marker it did get is dropped as it ends, so the caller
    // can take the same one right after this returns.
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(acquireInstanceMarker(name.c_str()) ? 10 : 20);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status));
    // The answers are 10 and 20 rather than 0 and 1, so that an ordinary exit code from some other
    // cause is not mistaken for an answer.
    EXPECT_TRUE(WEXITSTATUS(status) == 10 || WEXITSTATUS(status) == 20);
    return WEXITSTATUS(status) == 10;
}

// A child that takes the marker, reports that on a pipe and then waits to be killed.
// `startSleeper` also has it start /bin/sleep first, whose pid it reports too.
struct MarkerHolder {
    // The pid from fork, filled in by the parent alone. The child's report leaves it at -1, and
    // the parent copies just the other two fields from that report.
    pid_t holder = -1;
    pid_t sleeper = -1;
    bool acquired = false;
};

// Returns only after the child has tried to take the marker, because the parent blocks on the pipe
// until the report arrives. The caller must end both the holder and the sleeper with killAndReap.
MarkerHolder startMarkerHolder(const std::string& name, bool startSleeper) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) {
        ADD_FAILURE() << "pipe failed";
        return {};
    }
    MarkerHolder result;
    result.holder = ::fork();
    if (result.holder == 0) {
        ::close(pipeFds[0]);
        MarkerHolder report;
        // Taken before the sleeper starts, so that a descriptor open to inheritance would already
        // exist when the new program is spawned.
        report.acquired = acquireInstanceMarker(name.c_str());
        if (startSleeper) {
            // The argument list wants pointers to writable characters, so these are arrays and not
            // literals.
            char program[] = "sleep";
            char seconds[] = "600";
            char* const arguments[] = {program, seconds, nullptr};
            ::posix_spawnp(&report.sleeper, program, nullptr, nullptr, arguments, environ);
        }
        // The struct goes over as raw bytes, which works because both ends are the same program.
        // It is far smaller than PIPE_BUF, so it is written in one piece.
        if (::write(pipeFds[1], &report, sizeof report) != static_cast<ssize_t>(sizeof report)) {
            ::_exit(1);
        }
        // pause returns after a handled signal, so the loop keeps the holder, and with it the
        // marker, alive until it is killed.
        for (;;) {
            ::pause();
        }
    }
    ::close(pipeFds[1]);
    MarkerHolder report;
    const ssize_t got = ::read(pipeFds[0], &report, sizeof report);
    ::close(pipeFds[0]);
    // A child that exits before reporting gives a short read and fails here; the fields then keep
    // their defaults, with acquired false.
    EXPECT_EQ(got, static_cast<ssize_t>(sizeof report));
    result.acquired = report.acquired;
    result.sleeper = report.sleeper;
    return result;
}

void killAndReap(pid_t pid) {
    // The check matters because kill gives other meanings to such values: -1 signals every process
    // the user may signal, and 0 the test's own process group. Waiting for a child also ensures
    // that its descriptors are closed before the caller goes on.
    if (pid > 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
}

// acquireInstanceMarker with its markers in a private directory of the test's own (made by
// the first acquire, as the real one is), under a name of the test's own on a display of its
// own. Nothing is left behind.
class InstanceMarker : public ::testing::Test {
  protected:
    void SetUp() override { posix::useMarkerDirectory(markers); }
    void TearDown() override { posix::useMarkerDirectory({}); }
    // Rebuilds the file name from the two parts that identify a marker: a name N on display
    // ":7345" gives "N-display-7345.lock".
    fs::path markerFile(const std::string& onDisplay) const {
        return fs::path(markers) / (posix::markerNameForDisplay(name, onDisplay.c_str()) + ".lock");
    }

    // The order of these members matters: the later ones are built from the earlier ones, and at
    // the end DISPLAY is restored before the directory is removed.
    TemporaryDirectory parent{0700};
    std::string markers = parent.path() + "/veltarion-markers";
    std::string name = uniqueMarkerName();
    // Gives numbers from 5000 to 14999: pid 12345 becomes ":7345". The other display appends a
    // digit, ":73451", and so lies above that whole range.
    std::string display = ":" + std::to_string(::getpid() % 10000 + 5000);
    std::string otherDisplay = display + "1";
    ScopedEnvironment displayVariable{"DISPLAY", display};
};

TEST_F(InstanceMarker, FirstAcquireSucceedsAndAnotherProcessIsRefused) {
    // The child's marker goes away with the child, so this first success does not stand in the way
    // of the parent's own attempt.
    EXPECT_TRUE(acquireInChildProcess(name)) << "nobody holds it yet";

    ASSERT_TRUE(acquireInstanceMarker(name.c_str()));
    EXPECT_FALSE(acquireInChildProcess(name)) << "the parent holds it";
    EXPECT_TRUE(fs::exists(markerFile(display)));
}

// cron, ssh and sudo -u start processes without the session's variables: they must still
// find the same marker.
TEST_F(InstanceMarker, OneMarkerWhateverTheEnvironment) {
    TemporaryDirectory runtime(0700);
    {
        const ScopedEnvironment session("XDG_RUNTIME_DIR", runtime.path());
        ASSERT_TRUE(acquireInstanceMarker(name.c_str()));
    }
    ::unsetenv("XDG_RUNTIME_DIR");
    // Both variables point at the same empty directory as XDG_RUNTIME_DIR did, so the is_empty
    // check below catches a marker placed by following any of the three.
    const ScopedEnvironment tmp("TMPDIR", runtime.path());
    const ScopedEnvironment home("HOME", runtime.path());
    EXPECT_FALSE(acquireInChildProcess(name));
    // With display ":7345" this is "unix:7345.0", which names the same server and has to lead to
    // the same marker.
    const ScopedEnvironment sameDisplay("DISPLAY", "unix" + display + ".0");
    EXPECT_FALSE(acquireInChildProcess(name)) << "the same display, written another way";
    EXPECT_TRUE(fs::is_empty(runtime.path()));
    // This is the default location, which the directory set in SetUp does not alter; it is asked
    // for while TMPDIR and HOME still point elsewhere.
    EXPECT_EQ(posix::markerDirectory(), "/tmp/veltarion-" + std::to_string(::geteuid()));
}

TEST_F(InstanceMarker, AnotherDisplayHasAMarkerOfItsOwn) {
    ASSERT_TRUE(acquireInstanceMarker(name.c_str()));
    // fork copies the environment, so the child looks for the marker of this display while the
    // parent holds the one for the first.
    const ScopedEnvironment elsewhere("DISPLAY", otherDisplay);
    EXPECT_TRUE(acquireInChildProcess(name));
}

// The screen number after the dot is dropped and "unix" counts as no host, while other hosts,
// localhost among them, stay in the name. Null, empty and colon-free values share a single
// fallback name.
TEST(MarkerName, DisplayFormsOfOneServerShareAName) {
    const struct {
        const char* display;
        const char* name;
    } cases[] = {
        {":0", "M-display-0"},          {":0.1", "M-display-0"},
        {"unix:0", "M-display-0"},      {"localhost:10.0", "M-display-localhost-10"},
        {"host:3", "M-display-host-3"}, {"", "M-nodisplay"},
        {nullptr, "M-nodisplay"},       {"garbage", "M-nodisplay"},
    };
    for (const auto& row : cases) {
        EXPECT_EQ(posix::markerNameForDisplay("M", row.display), row.name)
            << (row.display ? row.display : "(null)");
    }
}

TEST_F(InstanceMarker, DistinctNamesDoNotBlockEachOther) {
    ASSERT_TRUE(acquireInstanceMarker(name.c_str()));
    EXPECT_TRUE(acquireInChildProcess(name + "_OTHER"));
}

TEST_F(InstanceMarker, KilledHolderReleasesTheMarker) {
    const MarkerHolder holder = startMarkerHolder(name, /*startSleeper=*/false);
    ASSERT_TRUE(holder.acquired);
    // This refusal happens in the test process itself, which must still be able to succeed on the
    // second attempt below; a refusal may not stick.
    EXPECT_FALSE(acquireInstanceMarker(name.c_str())) << "the live holder keeps it";

    killAndReap(holder.holder);
    EXPECT_TRUE(acquireInstanceMarker(name.c_str())) << "SIGKILL must not leave it taken";
}

// A host that ends one preview and starts the next at once: the ended one lets go first.
TEST_F(InstanceMarker, ReleasedMarkerIsFreeForAnotherProcessAtOnce) {
    ASSERT_TRUE(acquireInstanceMarker(name.c_str()));
    ASSERT_FALSE(acquireInChildProcess(name));

    releaseInstanceMarkers();

    EXPECT_TRUE(acquireInChildProcess(name));
    EXPECT_TRUE(acquireInstanceMarker(name.c_str())) << "and for this process again";
    EXPECT_FALSE(acquireInChildProcess(name)) << "held again";
    releaseInstanceMarkers();
}

TEST_F(InstanceMarker, ProgramsStartedByTheHolderDoNotInheritIt) {
    const MarkerHolder holder = startMarkerHolder(name, /*startSleeper=*/true);
    ASSERT_TRUE(holder.acquired);
    ASSERT_GT(holder.sleeper, 0);

    killAndReap(holder.holder);
    // Tried after the holder is gone and while sleep still runs: had sleep inherited the lock's
    // descriptor, the marker would still be held. The answer is kept until the sleeper has been
    // killed, then judged.
    const bool acquiredWhileSleeperRuns = acquireInChildProcess(name);
    killAndReap(holder.sleeper);
    EXPECT_TRUE(acquiredWhileSleeperRuns);
}

TEST(InstanceMarkerDirectory, IsCreatedPrivate) {
    TemporaryDirectory parent(0700);
    // Does not exist yet, so the acquire has to create it and choose its mode.
    const std::string directory = parent.path() + "/markers";
    ASSERT_TRUE(posix::acquireInstanceMarkerIn(directory, uniqueMarkerName()));

    struct stat status {};
    // lstat does not follow links, so a symlink to a directory would fail the next check.
    ASSERT_EQ(::lstat(directory.c_str(), &status), 0);
    EXPECT_TRUE(S_ISDIR(status.st_mode));
    EXPECT_EQ(status.st_uid, ::geteuid());
    EXPECT_EQ(status.st_mode & 0777, 0700u);
    EXPECT_EQ(posix::markerDirectory(), "/tmp/veltarion-" + std::to_string(::geteuid()));
}

// A marker that cannot be taken or checked lets the launch go ahead, and says so.
TEST(InstanceMarkerDirectory, UnusableMarkerStartsAnywayWithOneLine) {
    TemporaryDirectory shared(0755);
    TemporaryDirectory holder(0700);
    const std::string name = uniqueMarkerName();
    fs::create_directory(fs::path(holder.path()) / (name + ".lock"));  // not a file
    // Two different causes: the first directory is open to others through mode 0755, the second is
    // private but has a directory where the lock file belongs.
    const std::string cases[] = {shared.path(), holder.path()};
    for (const std::string& directory : cases) {
        ::testing::internal::CaptureStderr();
        EXPECT_TRUE(posix::acquireInstanceMarkerIn(directory, name)) << directory;
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find("single-instance marker unavailable: " + directory), std::string::npos)
            << said;
        // Counting newlines shows that one line was written and not a second message for the same
        // failure.
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    }
    EXPECT_FALSE(fs::exists(fs::path(shared.path()) / (name + ".lock")));
}

// ---- Which directories are accepted ----

struct DirectoryCase {
    // Used as the suffix of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* description;
    mode_t mode;
    bool throughSymlink;
    bool ownedByAnotherUser;
    MarkerLock expected;
};

class MarkerDirectory : public ::testing::TestWithParam<DirectoryCase> {};

TEST_P(MarkerDirectory, OnlyAPrivateRealDirectoryIsUsed) {
    const DirectoryCase& directoryCase = GetParam();
    if (directoryCase.ownedByAnotherUser && ::geteuid() != 0) {
        GTEST_SKIP() << "handing a directory to another user needs root";
    }
    TemporaryDirectory target(directoryCase.mode);
    if (directoryCase.ownedByAnotherUser) {
        // Done after creation because only an existing directory can be handed over; any owner
        // other than the test's own user serves.
        ASSERT_EQ(::chown(target.path().c_str(), 65534, 65534), 0);
    }
    TemporaryDirectory linkHolder(0700);
    std::string directory = target.path();
    if (directoryCase.throughSymlink) {
        directory = linkHolder.path() + "/link";
        fs::create_directory_symlink(target.path(), directory);
    }

    const std::string name = uniqueMarkerName();
    EXPECT_EQ(posix::lockInstanceMarkerIn(directory, name), directoryCase.expected);
    // Looks in the target, not in the path that was passed, so a file created through the symlink
    // would be found too. A refusal has to come before any file is created.
    const bool fileCreated = fs::exists(fs::path(target.path()) / (name + ".lock"));
    EXPECT_EQ(fileCreated, directoryCase.expected == MarkerLock::Taken);
}

// Each refused row differs from the accepted one in a single respect. The sticky bit of 01777, the
// usual mode of /tmp, does not make a shared directory acceptable.
INSTANTIATE_TEST_SUITE_P(
    Directories, MarkerDirectory,
    ::testing::Values(
        DirectoryCase{"Private", 0700, false, false, MarkerLock::Taken},
        DirectoryCase{"GroupReadable", 0750, false, false, MarkerLock::DirectoryRefused},
        DirectoryCase{"WorldWritable", 0777, false, false, MarkerLock::DirectoryRefused},
        DirectoryCase{"StickyShared", 01777, false, false, MarkerLock::DirectoryRefused},
        DirectoryCase{"SymlinkToPrivate", 0700, true, false, MarkerLock::DirectoryRefused},
        DirectoryCase{"AnotherUsers", 0700, false, true, MarkerLock::DirectoryRefused}),
    [](const ::testing::TestParamInfo<DirectoryCase>& param) {
        return std::string(param.param.description);
    });

TEST(MarkerDirectoryPath, RelativeOrEmptyPathIsRefused) {
    EXPECT_EQ(posix::lockInstanceMarkerIn("", "X"), MarkerLock::DirectoryRefused);
    EXPECT_EQ(posix::lockInstanceMarkerIn("tmp", "X"), MarkerLock::DirectoryRefused);
}

TEST(MarkerDirectoryPath, SecondLockInTheSameDirectoryIsHeldElsewhere) {
    TemporaryDirectory directory(0700);
    const std::string name = uniqueMarkerName();
    EXPECT_EQ(posix::lockInstanceMarkerIn(directory.path(), name), MarkerLock::Taken);
    // Refused although the holder is this same process. A process-owned fcntl lock alone would be
    // granted again here.
    EXPECT_EQ(posix::lockInstanceMarkerIn(directory.path(), name), MarkerLock::HeldElsewhere);
}

TEST(MarkerDirectoryPath, MarkerFileThatIsASymlinkIsNotFollowed) {
    TemporaryDirectory directory(0700);
    TemporaryDirectory elsewhere(0700);
    const std::string name = uniqueMarkerName();
    const fs::path victim = fs::path(elsewhere.path()) / "victim";
    // The link dangles on purpose: an open that followed it with O_CREAT would create the victim
    // file. The directory itself is acceptable, hence Failed and not DirectoryRefused.
    fs::create_symlink(victim, fs::path(directory.path()) / (name + ".lock"));

    EXPECT_EQ(posix::lockInstanceMarkerIn(directory.path(), name), MarkerLock::Failed);
    EXPECT_FALSE(fs::exists(victim));
}

}  // namespace
}  // namespace veltarion::platform
