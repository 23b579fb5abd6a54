/*
 * Drives plughost as a child process from outside: xdotool gestures go in through the X server,
 * and results come back as the text plughost prints and the position of the pointer. A session has
 * to be opened before any pointer gesture, since open() stores the editor's place on the screen
 * and each editor point is offset by it. Edits are not tracked as they happen; they are parsed
 * again from the whole output on each query, so waits compare totals since the session began. The
 * fixture finds the target first and skips the test when there is none.
 */
#include "tests/editor_window/editor_window_session.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include <gtest/gtest.h>
// After gtest: Xlib's macros (None, ...) would rename gtest's own types.
#include <X11/Xlib.h>

namespace editorwindow {

namespace {

using namespace std::chrono_literals;

constexpr auto kPollInterval = 20ms;
// Generous: the suite runs in parallel with everything else on a loaded machine.
constexpr auto kReactionTimeout = 30s;
constexpr auto kEndTimeout = std::chrono::seconds(120);

// The condition is tried before the clock is checked, so it runs at least once and once more after
// the last sleep. The deadline is looked at only between tries, so a slow condition can overrun
// the timeout.
template <typename Condition>
bool pollUntil(std::chrono::milliseconds timeout, Condition condition) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(kPollInterval);
    }
    return true;
}

#if EDITOR_WINDOW_UNDER_WINE
// The pointer exists so that its initializer registers the environment before main runs;
// googletest owns the object from then on.
[[maybe_unused]] ::testing::Environment* const kWineServerShutdown =
    ::testing::AddGlobalTestEnvironment(new hosttest::WineServerShutdown(EDITOR_WINDOW_WINDOWS_PRESET));
#else
#define EDITOR_WINDOW_WINDOWS_PRESET ""
#endif

}  // namespace

std::vector<std::string> Target::command(const std::vector<std::string>& args) const {
    if (windows) return windows->plughostCommand(args);
    std::vector<std::string> argv{plughost};
    argv.insert(argv.end(), args.begin(), args.end());
    return argv;
}

std::string Target::fileArgument(const std::filesystem::path& path) const {
    return windows ? hosttest::winePath(path) : path.string();
}

// On success under wine, why ends up empty, because it also carries the answer of
// whyWineCannotRun; a native success leaves it untouched. Callers should therefore test the
// optional, not the string.
std::optional<Target> findTarget(bool underWine, std::string& why) {
    if (!underWine) {
        const std::string plugin = hosttest::nativeWarpfx();
        if (plugin.empty()) {
            why = "warpfx is not built in this tree";
            return std::nullopt;
        }
        return Target{PLUGHOST_PATH, plugin, std::nullopt, std::chrono::milliseconds(30s)};
    }
    const std::string preset = EDITOR_WINDOW_WINDOWS_PRESET;
    const auto build = hosttest::findWindowsBuild(preset);
    if (!build || build->warpfx.empty()) {
        why = "no " + preset + " build with warpfx.dll in " + hosttest::windowsBuildDir(preset) + " (build the " +
              preset + " preset first)";
        return std::nullopt;
    }
    why = hosttest::whyWineCannotRun(build->plughost);
    if (!why.empty()) return std::nullopt;
    // Only the plug-in's path is turned into wine's form, because plughost.exe opens that file
    // itself.
    return Target{build->plughost, hosttest::winePath(build->warpfx), build, std::chrono::milliseconds(180s)};
}

// The child starts here, not in open(). The target is copied, so the caller's may go away while
// the session lives.
EditorSession::EditorSession(const Target& target, const std::filesystem::path& dir,
                             const std::vector<std::string>& moreArgs)
    : target_(target) {
    std::vector<std::string> args{"editor", target.plugin, "--print-params-on-exit"};
    args.insert(args.end(), moreArgs.begin(), moreArgs.end());
    child_ = std::make_unique<hosttest::ChildProcess>(target.command(args), dir);
}

EditorSession::~EditorSession() = default;

// Fails either on the timeout or when the error text holds no placement that can be parsed;
// placement_ changes only on success.
bool EditorSession::open() {
    if (!child_->waitForError("editor open", target_.openTimeout)) return false;
    const auto placement = hosttest::parseEditorPlacement(child_->err());
    if (!placement) return false;
    placement_ = *placement;
    return true;
}

std::string EditorSession::failure() const { return child_->err(); }

// A failed assertion returns from this function alone: the test is marked as failed, but the
// calling gesture carries on.
void EditorSession::xdotool(const std::vector<std::string>& args) const {
    std::vector<std::string> argv{XDOTOOL};
    argv.insert(argv.end(), args.begin(), args.end());
    const hosttest::ProcessResult result = hosttest::runProcess(argv);
    ASSERT_EQ(result.exitCode, 0) << "xdotool failed: " << result.err;
}

// The name is a regular expression, anchored so that longer titles containing it do not match.
// Focus changes arrive asynchronously, so the keys of a test would go astray without the poll that
// follows the request.
void EditorSession::focus() {
    const hosttest::ProcessResult search =
        hosttest::runProcess({XDOTOOL, "search", "--onlyvisible", "--name", "^" + target_.windowTitle + "$"});
    const std::vector<std::string> ids = hosttest::lines(search.out);
    ASSERT_FALSE(ids.empty()) << "no window titled " << target_.windowTitle;
    xdotool({"windowfocus", ids.front()});
    const bool focused = pollUntil(kReactionTimeout, [&] {
        return hosttest::lines(hosttest::runProcess({XDOTOOL, "getwindowfocus", "-f"}).out) ==
               std::vector<std::string>{ids.front()};
    });
    ASSERT_TRUE(focused) << "the editor's window did not take the focus";
}

// With the editor placed at 100, 50, the point 10, 20 becomes 110, 70 on the screen.
void EditorSession::moveTo(EditorPoint p) {
    xdotool({"mousemove", std::to_string(placement_.x + p.x), std::to_string(placement_.y + p.y)});
}

void EditorSession::press() { xdotool({"mousedown", "1"}); }
void EditorSession::release() { xdotool({"mouseup", "1"}); }

// One xdotool run does all three steps, which fixes their order: the pointer arrives first, and
// Ctrl is already down when the button goes down.
void EditorSession::pressWithCtrl(EditorPoint p) {
    xdotool({"mousemove", std::to_string(placement_.x + p.x), std::to_string(placement_.y + p.y), "keydown",
             "Control_L", "mousedown", "1"});
}

// The button goes up first, so Ctrl is still held when the release is seen.
void EditorSession::releaseWithCtrl() { xdotool({"mouseup", "1", "keyup", "Control_L"}); }

void EditorSession::click(EditorPoint p) {
    xdotool({"mousemove", std::to_string(placement_.x + p.x), std::to_string(placement_.y + p.y), "click", "1"});
}

void EditorSession::clickWithCtrl(EditorPoint p) {
    xdotool({"mousemove", std::to_string(placement_.x + p.x), std::to_string(placement_.y + p.y), "keydown",
             "Control_L", "click", "1", "keyup", "Control_L"});
}

// X reports a wheel step up as a click of button 4.
void EditorSession::wheelUp(EditorPoint p) {
    xdotool({"mousemove", std::to_string(placement_.x + p.x), std::to_string(placement_.y + p.y), "click", "4"});
}

void EditorSession::tapKey(const std::string& key) { xdotool({"key", key}); }
// The 4 ms pause sits inside a single xdotool run; two runs would add the start of a process to
// the hold.
void EditorSession::tapKeyBriefly(const std::string& key) { xdotool({"keydown", key, "sleep", "0.004", "keyup", key}); }
// The key stays down after xdotool exits, until releaseKey is called for it.
void EditorSession::holdKey(const std::string& key) { xdotool({"keydown", key}); }
void EditorSession::releaseKey(const std::string& key) { xdotool({"keyup", key}); }

// The inverse of moveTo: root coordinates minus the editor's place. Without a display the result
// is 0, 0.
EditorPoint EditorSession::pointer() const {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return {};
    Window root, child;
    int rootX = 0, rootY = 0, x, y;
    unsigned mask;
    XQueryPointer(display, DefaultRootWindow(display), &root, &child, &rootX, &rootY, &x, &y, &mask);
    XCloseDisplay(display);
    return {rootX - placement_.x, rootY - placement_.y};
}

// Each try ends in one of three ways: a new value was printed (true), the pointer is home with
// nothing new (move again), or neither happened in time (false). The outer deadline is checked
// only between tries, so a late one can add its own full timeout.
bool EditorSession::moveUntilAutomated(EditorPoint p, EditorPoint home, int index) {
    const size_t before = edits(index).automated.size();
    const auto deadline = std::chrono::steady_clock::now() + kReactionTimeout;
    while (std::chrono::steady_clock::now() < deadline) {
        moveTo(p);
        bool lost = false;
        const bool heard = pollUntil(kReactionTimeout, [&] {
            // The value is printed before the pointer is put back, so a pointer at home
            // with nothing printed means the move was never read.
            const EditorPoint now = pointer();
            const bool atHome = now.x == home.x && now.y == home.y;
            // Counted after the pointer was read. In the other order, a value printed and a
            // pointer put back between the two readings would pass for a lost move.
            if (edits(index).automated.size() > before) return true;
            lost = atHome;
            return lost;
        });
        if (heard && !lost) return true;
        if (!heard) return false;
    }
    return false;
}

bool EditorSession::waitForPointerAt(EditorPoint p) {
    return pollUntil(kReactionTimeout, [&] {
        const EditorPoint now = pointer();
        return now.x == p.x && now.y == p.y;
    });
}

std::vector<std::string> EditorSession::output() const { return hosttest::lines(child_->out()); }

std::string EditorSession::transcript() const {
    return "plughost's output:\n" + child_->out() + "plughost's errors:\n" + child_->err();
}

// Both conversions must succeed for an automate line, so "automate 3 0.5" adds 0.5 for index 3
// only, and a line without its value is ignored.
EditLines EditorSession::edits(int index) const {
    EditLines edits;
    for (const std::string& line : output()) {
        int n = -1;
        double value = 0;
        if (std::sscanf(line.c_str(), "automate %d %lf", &n, &value) == 2 && n == index)
            edits.automated.push_back(value);
        else if (std::sscanf(line.c_str(), "begin edit %d", &n) == 1 && n == index)
            ++edits.begins;
        else if (std::sscanf(line.c_str(), "end edit %d", &n) == 1 && n == index)
            ++edits.ends;
    }
    return edits;
}

bool EditorSession::waitForEdits(int index, const std::function<bool(const EditLines&)>& condition) {
    return pollUntil(kReactionTimeout, [&] { return condition(edits(index)); });
}

// The count is a total since the session began, and more lines than asked for also satisfy it, as
// several may arrive between two polls.
bool EditorSession::waitForAutomateCount(int index, size_t count) {
    return waitForEdits(index, [&](const EditLines& e) { return e.automated.size() >= count; });
}

hosttest::ProcessResult EditorSession::close() {
    EXPECT_TRUE(hosttest::closeWindowsTitled(target_.windowTitle));
    return child_->wait(kEndTimeout);
}

namespace {

// Alpha is ignored. Images of different sizes count as the larger area: 2x2 against 3x1 gives 4.
int pixelsDiffering(const hosttest::Image& a, const hosttest::Image& b) {
    if (a.width != b.width || a.height != b.height) return std::max(a.width * a.height, b.width * b.height);
    int differing = 0;
    for (size_t i = 0; i < a.rgba.size(); i += 4) {
        if (a.rgba[i] != b.rgba[i] || a.rgba[i + 1] != b.rgba[i + 1] || a.rgba[i + 2] != b.rgba[i + 2]) ++differing;
    }
    return differing;
}

}  // namespace

// GTEST_SKIP returns from here and keeps the test body from running, so target_ is set in every
// body that runs.
void WindowTest::SetUp() {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X display: run under scripts/with-xvfb";
    std::string why;
    target_ = find_(GetParam(), why);
    if (!target_) GTEST_SKIP() << why;
    dir_ = hosttest::freshTestDir();
}

// The session is returned even if opening failed, and is then not focused; an earlier failure in
// the same test also prevents focusing. Callers need to check for failures before making gestures.
std::unique_ptr<EditorSession> WindowTest::openFocused(const std::vector<std::string>& moreArgs) {
    auto session = std::make_unique<EditorSession>(*target_, dir_, moreArgs);
    EXPECT_TRUE(session->open()) << session->failure();
    if (!::testing::Test::HasFailure()) session->focus();
    return session;
}

void expectWindowShowsHeadlessRendering(const Target& target, const std::filesystem::path& dir,
                                        const std::string& renderer, int width, int height) {
    const hosttest::ProcessResult rendered = hosttest::runProcess({renderer, (dir / "headless.png").string()});
    ASSERT_EQ(rendered.exitCode, 0) << rendered.err;
    // Out of the editor's way, so that nothing is hovered.
    ASSERT_EQ(hosttest::runProcess({XDOTOOL, "mousemove", "1279", "1023"}).exitCode, 0);
    // plughost writes the picture itself, so under wine it needs the path in wine's form, while
    // loadPng below reads the same file by its local path.
    hosttest::ChildProcess editor(target.command({"editor", target.plugin, "--screenshot",
                                                  target.fileArgument(dir / "window.png"), "--after",
                                                  target.windows ? "2000" : "1000"}),
                                  dir);
    const hosttest::ProcessResult shown = editor.wait(std::chrono::seconds(180));
    ASSERT_EQ(shown.exitCode, 0) << shown.err;
    const auto placement = hosttest::parseEditorPlacement(shown.err);
    ASSERT_TRUE(placement) << shown.err;
    // These checks do not stop the test, so a wrong size and differing pixels are both reported.
    EXPECT_EQ(placement->width, width);
    EXPECT_EQ(placement->height, height);
    EXPECT_EQ(pixelsDiffering(hosttest::loadPng(dir / "window.png"), hosttest::loadPng(dir / "headless.png")), 0);
}

// A line counts only if its index is the next one expected, which keeps values[i] equal to
// parameter i. After "param 0", a "param 2" or a second "param 0" is dropped until "param 1"
// appears.
std::vector<double> exitValues(const std::vector<std::string>& lines) {
    std::vector<double> values;
    for (const std::string& line : lines) {
        int index = -1;
        double value = 0;
        if (std::sscanf(line.c_str(), "param %d %lf", &index, &value) == 2 && index == int(values.size()))
            values.push_back(value);
    }
    return values;
}

}  // namespace editorwindow
