// The X11 backend in a process without a display: nothing opens, and a message box
// still reaches the user on standard error.
#include <cstdlib>

#include <gtest/gtest.h>

#include "platform/os/os.h"

namespace {

// Before any test runs, and so before the backend's first (and only) attempt to
// open the display.
const bool kDisplayRemoved = [] { return unsetenv("DISPLAY") == 0; }();

TEST(X11WithoutDisplay, MessageBoxGoesToStandardError) {
    ASSERT_TRUE(kDisplayRemoved);
    testing::internal::CaptureStderr();
    os::messageBox("Error", "CEffect::setParameter function!\nID: 7\n");
    os::messageBox("Error", "Oh No!");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Error: CEffect::setParameter function!\nID: 7\nError: Oh No!\n");
}

TEST(X11WithoutDisplay, EveryOtherCallAnswersSafely) {
    const auto someWindow = reinterpret_cast<os::WindowHandle>(0x400001);
    EXPECT_EQ(os::createChildWindow(someWindow, 320, 255, nullptr), nullptr);
    EXPECT_EQ(os::mouseButtons(), 0);
    EXPECT_FALSE(os::arrowKeyState(os::ArrowKey::Left));
    EXPECT_EQ(os::focusWindow(), nullptr);
    EXPECT_EQ(os::parentWindow(someWindow), nullptr);
    EXPECT_EQ(os::windowSize(someWindow).width, 0);
    const os::MenuItem items[] = {{1, "One", false}};
    EXPECT_EQ(os::popupMenu(items, 1, {0, 0}), 0);
    os::setPointerScreenPosition({1, 1});
    os::showPointer(false);
    // The clock runs without a display.
    const uint32_t before = os::tickCount();
    os::sleepMilliseconds(20);
    EXPECT_GE(os::tickCount() - before, 20u);
}

}  // namespace
