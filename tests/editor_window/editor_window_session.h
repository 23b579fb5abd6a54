// One plughost showing warpfx's editor, natively or under wine, and the xdotool
// gestures the tests make on it. Every wait is a bounded poll on what plughost
// prints or on the pointer, so the tests keep their pace on a loaded machine.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/host/support/editor_driving.h"
#include "tests/host/support/host_test_support.h"

namespace editorwindow {

// The plug-in and host of one platform: warpfx.so with plughost, or warpfx.dll with
// plughost.exe under wine.
struct Target {
    std::string plughost;
    std::string plugin;
    std::optional<hosttest::WindowsBuild> windows;  // the build under wine, if any
    std::chrono::milliseconds openTimeout;  // wine's first start in a prefix is slow
    // plughost's window is titled after the plug-in's effect name.
    std::string windowTitle = "plughost: Effect";
    // The command line that runs plughost with these arguments.
    std::vector<std::string> command(const std::vector<std::string>& args) const;
    // How plughost names a file of this machine.
    std::string fileArgument(const std::filesystem::path& path) const;
};
// Empty, with the reason in why, when the target is not built. Under wine, the
// program's Windows build (EDITOR_WINDOW_WINDOWS_PRESET) is the target.
std::optional<Target> findTarget(bool underWine, std::string& why);

// A point in editor pixels.
struct EditorPoint {
    int x = 0;
    int y = 0;
};

// plughost's host-callback lines for one parameter, in order.
struct EditLines {
    int begins = 0;
    int ends = 0;
    std::vector<double> automated;
};

class EditorSession {
public:
    // plughost editor with the target's plug-in and any further arguments.
    EditorSession(const Target& target, const std::filesystem::path& dir,
                  const std::vector<std::string>& moreArgs = {});
    ~EditorSession();

    // Waits for plughost's status line; false (with the reason in failure()) if it
    // never came.
    bool open();
    std::string failure() const;
    pid_t pid() const { return child_->pid(); }

    // Gives the keyboard focus to plughost's top-level window.
    void focus();
    void moveTo(EditorPoint p);
    void press();
    void release();
    // Ctrl and the left button go down at p, and up again when the test says.
    void pressWithCtrl(EditorPoint p);
    void releaseWithCtrl();
    // A left click at p with no hold at all (a touchpad tap), without and with Ctrl.
    void click(EditorPoint p);
    void clickWithCtrl(EditorPoint p);
    void wheelUp(EditorPoint p);
    void tapKey(const std::string& key);
    // The key down for a few milliseconds only.
    void tapKeyBriefly(const std::string& key);
    void holdKey(const std::string& key);
    void releaseKey(const std::string& key);

    // Moves the pointer to p while a value display's drag holds it at home, until the
    // host hears of a new value for index. The drag puts the pointer back on every
    // poll, so a move that lands between a poll's reading and its putting back is
    // lost; it is made again.
    bool moveUntilAutomated(EditorPoint p, EditorPoint home, int index);

    // Where the pointer is, in editor pixels.
    EditorPoint pointer() const;
    bool waitForPointerAt(EditorPoint p);

    // Everything plughost has printed on standard output so far.
    std::vector<std::string> output() const;
    // Both streams, for failure messages.
    std::string transcript() const;
    EditLines edits(int index) const;
    // Waits until the lines for index satisfy the condition.
    bool waitForEdits(int index, const std::function<bool(const EditLines&)>& condition);
    bool waitForAutomateCount(int index, size_t count);

    // Closes the window as a user would; plughost's exit code and all its output.
    hosttest::ProcessResult close();

private:
    void xdotool(const std::vector<std::string>& args) const;

    Target target_;
    std::unique_ptr<hosttest::ChildProcess> child_;
    hosttest::EditorPlacement placement_;
};

// A test of one target in real windows; the parameter says whether under wine. The
// target comes from the finder given, and a test without its target or without an X
// display is skipped.
class WindowTest : public ::testing::TestWithParam<bool> {
protected:
    using Finder = std::optional<Target> (*)(bool underWine, std::string& why);
    explicit WindowTest(Finder find) : find_(find) {}

    void SetUp() override;
    // Opens the editor with the keyboard focus on its window.
    std::unique_ptr<EditorSession> openFocused(const std::vector<std::string>& moreArgs = {});

    std::optional<Target> target_;
    std::filesystem::path dir_;

private:
    Finder find_;
};

// Fails the test unless plughost's window, once it has settled, shows pixel for pixel
// what the headless renderer (a program taking the PNG file to write) draws, at the
// editor's size.
void expectWindowShowsHeadlessRendering(const Target& target, const std::filesystem::path& dir,
                                        const std::string& renderer, int width, int height);

// Parameter values as plughost prints them at exit ("param N V"), by index.
std::vector<double> exitValues(const std::vector<std::string>& lines);

}  // namespace editorwindow
