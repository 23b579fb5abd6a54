// Running plughost, natively and under wine, as the tests' child process.
#pragma once

#include <gtest/gtest.h>

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace hosttest {

struct ProcessResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

struct ProcessOptions {
    // Variables set for the child; an empty value removes the variable.
    std::map<std::string, std::string> environment;
    std::chrono::seconds timeout{180};
    // Signals the child starts with ignored, as nohup starts it; the others that ask a
    // program to stop start with their default action, whatever the tests' own are.
    std::vector<int> ignoredSignals;
    // The file the child reads as standard input; none: an empty input.
    std::filesystem::path input;
};

// A child process whose standard output and error go to files, readable while it runs.
class ChildProcess {
public:
    ChildProcess(const std::vector<std::string>& argv, const std::filesystem::path& outputDir,
                 const ProcessOptions& options = {});
    ~ChildProcess();  // a child still running is killed
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return pid_; }
    std::string out() const;
    std::string err() const;
    // Waits until standard error holds text; false after the timeout or if the child ended first.
    bool waitForError(const std::string& text, std::chrono::milliseconds timeout);
    bool waitForOutput(const std::string& text, std::chrono::milliseconds timeout);
    // Asks the child to end (SIGTERM), as a user's Ctrl+C or a session's end would.
    void terminate();
    void sendSignal(int number);
    // Waits for the end; kills the child and fails the test after the timeout.
    ProcessResult wait(std::chrono::seconds timeout);

private:
    bool running();
    bool waitFor(bool fromError, const std::string& text, std::chrono::milliseconds timeout);

    pid_t pid_ = -1;
    int status_ = -1;
    std::filesystem::path outPath_, errPath_;
};

ProcessResult runProcess(const std::vector<std::string>& argv, const ProcessOptions& options = {});
ProcessResult runPlughost(const std::vector<std::string>& args, const ProcessOptions& options = {});

// A fresh, empty folder for one test's files, named after the running test.
std::filesystem::path freshTestDir();
std::string readTextFile(const std::filesystem::path& path);
void writeTextFile(const std::filesystem::path& path, const std::string& text);
std::vector<std::string> lines(const std::string& text);
std::vector<std::string> filesIn(const std::filesystem::path& dir);

// A Windows build beside this one, named by its preset: "win32" or "win64".
struct WindowsBuild {
    std::string preset;
    std::string plughost;
    std::string testGainPlugin;
    std::string testGainNoInputsPlugin;
    std::string nullEntryPlugin;
    std::string warpfx;      // empty when the tree has no plug-in yet
    std::string winePrefix;  // where its programs run (see winePrefixFor)
    // The command line that runs this build's plughost.exe under wine.
    std::vector<std::string> plughostCommand(const std::vector<std::string>& args) const;
};
// Both Windows presets, the product's first target first.
const std::vector<std::string>& windowsPresets();
std::string windowsBuildDir(const std::string& preset);
std::optional<WindowsBuild> findWindowsBuild(const std::string& preset);
// Why no Windows program of this kind can run on this machine, or empty when it can:
// a kernel that runs no 32-bit code starts no 32-bit program (scripts/wine-run --check).
std::string whyWineCannotRun(const std::string& program);
// How a Windows program under wine names a file of this machine.
std::string winePath(const std::filesystem::path& path);
// The wine prefix a preset's programs run in: the suite's shared one, or one of the
// test program's own when its environment names one in HOST_TEST_WINEPREFIX, with the
// preset's name added (a prefix holds 32-bit or 64-bit programs, not both). Programs
// that open windows take their own: wine's desktop process lives on the X server of
// whichever program started it first and dies with it, so a prefix shared with
// programs under other X servers makes window creation fail at random.
std::string winePrefixFor(const std::string& preset);
// Ends the prefix's wine server when the test program ends, so that the next run
// starts wine afresh on its own X server. Register it in GUI programs under wine.
class WineServerShutdown : public ::testing::Environment {
public:
    explicit WineServerShutdown(std::string preset) : preset_(std::move(preset)) {}
    void TearDown() override;

private:
    std::string preset_;
};

// The warpfx plug-in of this tree; empty when it is not built.
std::string nativeWarpfx();

}  // namespace hosttest
