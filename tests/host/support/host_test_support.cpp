/*
 * Starts programs as child processes with their output in files, and finds the plug-ins, Windows
 * builds and wine prefixes that the host tests run them with. runPlughost and the wine helpers go
 * through runProcess, which makes a ChildProcess, waits for it and returns its exit code and
 * output. A child's state is pid_ and status_, where -1 means that no end has been collected yet.
 * running() collects it, so the waiting and signalling methods ask it first. Output is read from
 * the files at each call, so it can be polled while the child writes.
 */
#include "tests/host/support/host_test_support.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

namespace hosttest {

namespace {

// Gives one number as a shell does: exit(3) gives 3, an end by SIGKILL (signal 9) gives 128 + 9 =
// 137.
int exitCodeOf(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const std::filesystem::path& outputDir,
                           const ProcessOptions& options) {
    static int counter = 0;
    // The process id keeps programs that share outputDir apart, the counter the children of one
    // program.
    const std::string stem = "child-" + std::to_string(getpid()) + "-" + std::to_string(++counter);
    std::filesystem::create_directories(outputDir);
    outPath_ = outputDir / (stem + ".out");
    errPath_ = outputDir / (stem + ".err");
    // The pointers borrow argv's strings, which outlive the exec; execv needs the null at the end.
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    // The stop signals stay blocked from before the fork until the child has set what
    // it ignores, so that one sent early cannot end the child by the parent's rules.
    sigset_t stopSignals;
    sigset_t previousMask;
    sigemptyset(&stopSignals);
    for (const int number : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&stopSignals, number);
    pthread_sigmask(SIG_BLOCK, &stopSignals, &previousMask);
    pid_ = fork();
    if (pid_ == 0) {
        // Without an input file the child reads end of file at once instead of sharing the tests'
        // own standard input.
        const int in = open(options.input.empty() ? "/dev/null" : options.input.c_str(), O_RDONLY);
        const int out = open(outPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open(errPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        // Ignored signals stay ignored across an exec, so the defaults come first to undo what the
        // tests ignore, and the requested ones after them.
        for (const int number : {SIGINT, SIGTERM, SIGHUP}) signal(number, SIG_DFL);
        for (const int number : options.ignoredSignals) signal(number, SIG_IGN);
        // The mask also survives the exec and has to be restored before it. A stop signal that
        // came in since the fork is delivered here, under the rules just set.
        pthread_sigmask(SIG_SETMASK, &previousMask, nullptr);
        for (const auto& [name, value] : options.environment) {
            if (value.empty())
                unsetenv(name.c_str());
            else
                setenv(name.c_str(), value.c_str(), 1);
        }
        // execv searches no PATH and returns only on failure. _exit then ends the copy without
        // running the test program's exit handlers or flushing its buffers a second time.
        execv(args[0], args.data());
        _exit(127);
    }
    pthread_sigmask(SIG_SETMASK, &previousMask, nullptr);
}

ChildProcess::~ChildProcess() {
    if (running()) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &status_, 0);
    }
}

// Checks without blocking and collects the status of a child that has ended. That works once per
// child, so status_ keeps it and later calls return before waitpid.
bool ChildProcess::running() {
    if (pid_ <= 0 || status_ != -1) return false;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
        status_ = status;
        return false;
    }
    return true;
}

std::string ChildProcess::out() const { return readTextFile(outPath_); }
std::string ChildProcess::err() const { return readTextFile(errPath_); }

// Rereads the whole file every 20 ms, so text written in several pieces is still found.
bool ChildProcess::waitFor(bool fromError, const std::string& text, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        if ((fromError ? err() : out()).find(text) != std::string::npos) return true;
        // The child may write the text and end between the read above and this check, so the file
        // is read once more after its end.
        if (!running()) return (fromError ? err() : out()).find(text) != std::string::npos;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

bool ChildProcess::waitForError(const std::string& text, std::chrono::milliseconds timeout) {
    return waitFor(true, text, timeout);
}

bool ChildProcess::waitForOutput(const std::string& text, std::chrono::milliseconds timeout) {
    return waitFor(false, text, timeout);
}

void ChildProcess::terminate() { sendSignal(SIGTERM); }

void ChildProcess::sendSignal(int number) {
    // Once a child is collected its pid may go to another process; asking running() first keeps
    // the signal from reaching that one.
    if (running()) kill(pid_, number);
}

// Polls because waitpid has no timeout. After a timeout the caller still gets a result, with exit
// code 137 and what was written so far, as ADD_FAILURE does not leave the function.
ProcessResult ChildProcess::wait(std::chrono::seconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (running()) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &status_, 0);
        ADD_FAILURE() << "child process did not end within " << timeout.count() << " s";
    }
    return {exitCodeOf(status_), out(), err()};
}

ProcessResult runProcess(const std::vector<std::string>& argv, const ProcessOptions& options) {
    ChildProcess child(argv, std::filesystem::path(TEST_OUTPUT_ROOT), options);
    return child.wait(options.timeout);
}

ProcessResult runPlughost(const std::vector<std::string>& args, const ProcessOptions& options) {
    std::vector<std::string> argv{PLUGHOST_PATH};
    argv.insert(argv.end(), args.begin(), args.end());
    return runProcess(argv, options);
}

// Works only while a test runs, as the name comes from it. A second call in the same test empties
// the folder again.
std::filesystem::path freshTestDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    // Parameterised names hold slashes, which would nest folders: "Presets/WineErrors" becomes
    // "Presets_WineErrors".
    std::replace(name.begin(), name.end(), '/', '_');
    // Under the program's name too: programs built from one source run side by side.
    const std::filesystem::path dir = std::filesystem::path(TEST_OUTPUT_ROOT) / program_invocation_short_name / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// A file that cannot be opened reads as empty text; findWindowsBuild relies on this for a missing
// listing.
std::string readTextFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

void writeTextFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// A final newline adds no empty line: "a\nb\n" gives two lines, and empty text gives none.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) result.push_back(line);
    return result;
}

std::vector<std::string> filesIn(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename());
    // A directory iterator has no fixed order; sorting lets tests compare the whole list.
    std::sort(names.begin(), names.end());
    return names;
}

const std::vector<std::string>& windowsPresets() {
    static const std::vector<std::string> presets{"win32", "win64"};
    return presets;
}

std::string windowsBuildDir(const std::string& preset) { return preset == "win64" ? WIN64_BUILD_DIR : WIN32_BUILD_DIR; }

// The listing holds name=path lines, split at the first equals sign. A name that is not listed
// becomes an empty path, so a missing listing ends in nullopt.
std::optional<WindowsBuild> findWindowsBuild(const std::string& preset) {
    const std::filesystem::path listing = std::filesystem::path(windowsBuildDir(preset)) / "tests/host/windows_artefacts.txt";
    std::map<std::string, std::string> found;
    for (const std::string& line : lines(readTextFile(listing))) {
        const size_t equals = line.find('=');
        if (equals != std::string::npos) found[line.substr(0, equals)] = line.substr(equals + 1);
    }
    WindowsBuild build{preset,
                       found["plughost"],
                       found["test_gain_plugin"],
                       found["test_gain_no_inputs"],
                       found["null_entry_plugin"],
                       found["warpfx"],
                       winePrefixFor(preset)};
    for (const std::string* file :
         {&build.plughost, &build.testGainPlugin, &build.testGainNoInputsPlugin, &build.nullEntryPlugin}) {
        if (file->empty() || !std::filesystem::exists(*file)) return std::nullopt;
    }
    // warpfx is optional: a listed file that does not exist counts as not built, and the rest of
    // the build stays usable.
    if (!build.warpfx.empty() && !std::filesystem::exists(build.warpfx)) build.warpfx.clear();
    return build;
}

std::vector<std::string> WindowsBuild::plughostCommand(const std::vector<std::string>& args) const {
    std::vector<std::string> argv{WINE_RUN, winePrefix, plughost};
    argv.insert(argv.end(), args.begin(), args.end());
    return argv;
}

// Only exit code 77 means that the program cannot run here; any other code gives an empty answer.
// The final newlines go so that the text fits a skip message.
std::string whyWineCannotRun(const std::string& program) {
    constexpr int kCannotRunHere = 77;
    const ProcessResult check = runProcess({WINE_RUN, "--check", program});
    if (check.exitCode != kCannotRunHere) return {};
    std::string why = check.err;
    while (!why.empty() && why.back() == '\n') why.pop_back();
    return why;
}

// Wine maps drive Z: to the root folder, so the path is made absolute first: /tmp/a.raw becomes
// Z:\tmp\a.raw.
std::string winePath(const std::filesystem::path& path) {
    std::string text = "Z:" + std::filesystem::absolute(path).string();
    std::replace(text.begin(), text.end(), '/', '\\');
    return text;
}

std::string winePrefixFor(const std::string& preset) {
    const char* own = std::getenv("HOST_TEST_WINEPREFIX");
    // An empty variable counts as unset. With /tmp/p as the base, win32 gets /tmp/p-win32.
    const std::string base = own != nullptr && *own != '\0' ? std::string(own) : std::string(WINE_PREFIX);
    return base + "-" + preset;
}

void WineServerShutdown::TearDown() {
    const std::string prefix = winePrefixFor(preset_);
    if (!std::filesystem::exists(prefix)) return;
    ProcessOptions options;
    options.environment["WINEPREFIX"] = prefix;
    options.timeout = std::chrono::seconds(60);
    // -k ends the server of the prefix in WINEPREFIX, and -w waits until it is gone.
    runProcess({"/bin/sh", "-c", "wineserver -k; wineserver -w"}, options);
}

std::string nativeWarpfx() {
    const std::string path = WARPFX_PLUGIN;
    return !path.empty() && std::filesystem::exists(path) ? path : std::string();
}

}  // namespace hosttest
