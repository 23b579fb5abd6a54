// Child windows of the scripted system: they keep what was presented and paint
// when pumped after an invalidate.
#include <algorithm>

#include "platform/os/headless.h"

namespace os {

namespace {

using headless::State;
using headless::WindowRecord;

// A window that shares its record with the state by pointer and is the source of its own pointer
// reads. The state holds only the record's address, so the record must stay in place while the
// window lives, and the destructor takes it out of the lists.
class HeadlessChildWindow final : public ChildWindow, private PointerEventSource {
public:
    HeadlessChildWindow(WindowHandle parent, Size size, WindowEvents* events) {
        record.handle = this;
        record.pointerSource = this;
        record.press = &pressFiber;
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
        // Finishing first lets a yielded press run to its end while the record and the source are
        // still whole.
        pressFiber.finish();
        HandledPointer::forgetSource(*this);
        State& s = headless::state();
        std::erase(s.windows, &record);
        std::erase_if(s.fakeWindows, [this](const State::FakeWindow& w) { return w.handle == this; });
    }

    WindowHandle handle() const override { return record.handle; }

    void present(const uint32_t* pixels, int stride, int left, int top, int width,
                 int height) override {
        // The right and bottom edges are taken before left and top are clamped, or they would
        // shift: in a window wide enough, left -5 with width 20 fills columns 0 to 14, not 0 to
        // 19.
        const int right = std::min(left + width, record.size.width);
        const int bottom = std::min(top + height, record.size.height);
        left = std::max(left, 0);
        top = std::max(top, 0);
        if (pixels == nullptr || left >= right || top >= bottom) return;
        for (int y = top; y < bottom; ++y) {
            // pixels is the start of the whole image, not of the rectangle, and stride counts
            // pixels, so both sides use the same coordinates.
            const uint32_t* row = pixels + size_t(y) * size_t(stride);
            std::copy(row + left, row + right,
                      record.pixels.begin() + ptrdiff_t(y) * record.size.width + left);
        }
    }

    void invalidate() override { record.invalid = true; }

    void pumpEvents() override {
        // A yielded drag goes on first, so that it can read the pending events before they may be
        // dropped below.
        pressFiber.resume();
        const HandledPointer* handled = HandledPointer::current();
        if (!(handled && handled->isFrom(*this)) && !pressFiber.active()) record.pointerEvents.clear();
        if (!record.invalid) return;
        // Cleared before painting, so that an invalidate from inside onPaint holds for the next
        // pump.
        record.invalid = false;
        if (record.events != nullptr) record.events->onPaint();
    }

    Point pointerPosition() const override {
        const HandledPointer* handled = HandledPointer::current();
        if (handled && handled->isFrom(*this)) return handled->where();
        return livePointer();
    }

    Point screenOrigin() const override { return record.origin; }

    void setCursor(Cursor cursor) override {
        record.cursor = cursor;
        headless::state().cursorChanges.push_back(cursor);
    }

    bool finishPress() override { return pressFiber.finish(); }

private:
    Point livePointer() const {
        const Point screen = headless::state().pointerScreen;
        return {screen.x - record.origin.x, screen.y - record.origin.y};
    }

    PointerEvent nextPointerEvent() override {
        auto& pending = record.pointerEvents;
        if (pending.empty()) return {PointerEvent::Kind::Live, livePointer(), headless::state().buttons};
        PointerEvent next = pending.front();
        pending.pop_front();
        // Stops at a press, a release or another buttons word, or a button change would be lost in
        // the run.
        while (next.kind == PointerEvent::Kind::Motion && !pending.empty() &&
               pending.front().kind == PointerEvent::Kind::Motion && pending.front().buttons == next.buttons) {
            next = pending.front();
            pending.pop_front();
        }
        return next;
    }

    WindowRecord record;
    PressFiber pressFiber{*this};
};

}  // namespace

ChildWindow* createChildWindow(WindowHandle parent, int width, int height, WindowEvents* events) {
    // Checked before the constructor registers the window and turns the sizes into size_t, where a
    // negative one would become huge.
    if (parent == nullptr || width <= 0 || height <= 0 || headless::state().refuseWindows) {
        return nullptr;
    }
    return new HeadlessChildWindow(parent, {width, height}, events);
}

}  // namespace os
