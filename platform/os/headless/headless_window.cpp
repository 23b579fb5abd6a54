// Child windows of the scripted system: they keep what was presented and paint
// when pumped after an invalidate.
#include <algorithm>

#include "platform/os/headless.h"

namespace os {

namespace {

using headless::State;
using headless::WindowRecord;

class HeadlessChildWindow final : public ChildWindow {
public:
    HeadlessChildWindow(WindowHandle parent, Size size, WindowEvents* events) {
        record.handle = this;
        record.parent = parent;
        record.size = size;
        record.pixels.assign(size_t(size.width) * size_t(size.height), 0);
        record.events = events;
        State& s = headless::state();
        s.windows.push_back(&record);
        s.fakeWindows.push_back({this, parent, size, false});
    }

    // After a reset the state no longer knows this window; then there is nothing
    // to take out.
    ~HeadlessChildWindow() override {
        State& s = headless::state();
        std::erase(s.windows, &record);
        std::erase_if(s.fakeWindows, [this](const State::FakeWindow& w) { return w.handle == this; });
    }

    WindowHandle handle() const override { return record.handle; }

    void present(const uint32_t* pixels, int stride, int left, int top, int width,
                 int height) override {
        const int right = std::min(left + width, record.size.width);
        const int bottom = std::min(top + height, record.size.height);
        left = std::max(left, 0);
        top = std::max(top, 0);
        if (pixels == nullptr || left >= right || top >= bottom) return;
        for (int y = top; y < bottom; ++y) {
            const uint32_t* row = pixels + size_t(y) * size_t(stride);
            std::copy(row + left, row + right,
                      record.pixels.begin() + ptrdiff_t(y) * record.size.width + left);
        }
    }

    void invalidate() override { record.invalid = true; }

    void pumpEvents() override {
        if (!record.invalid) return;
        record.invalid = false;
        if (record.events != nullptr) record.events->onPaint();
    }

    Point pointerPosition() const override {
        const Point screen = headless::state().pointerScreen;
        return {screen.x - record.origin.x, screen.y - record.origin.y};
    }

    Point screenOrigin() const override { return record.origin; }

    void setCursor(Cursor cursor) override {
        record.cursor = cursor;
        headless::state().cursorChanges.push_back(cursor);
    }

private:
    WindowRecord record;
};

}  // namespace

ChildWindow* createChildWindow(WindowHandle parent, int width, int height, WindowEvents* events) {
    if (parent == nullptr || width <= 0 || height <= 0 || headless::state().refuseWindows) {
        return nullptr;
    }
    return new HeadlessChildWindow(parent, {width, height}, events);
}

}  // namespace os
