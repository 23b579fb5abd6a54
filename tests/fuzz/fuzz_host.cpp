#include "tests/fuzz/fuzz_host.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace fuzz {

namespace {

intptr_t gHostVersion = 2400;

// Bounds a drag, so that every press ends with its button released.
constexpr int kMaxDragSteps = 40;
constexpr os::Size kEditorSize{320, 255};

// A small move of a coordinate that may sit at the edge of the integer range.
int nudged(int coordinate, int by) {
    const int64_t moved = int64_t(coordinate) + by;
    return int(std::clamp<int64_t>(moved, INT32_MIN, INT32_MAX));
}

}  // namespace

void setHostVersion(intptr_t version) { gHostVersion = version; }

intptr_t VST_CALL hostCallback(AEffect*, int32_t opcode, int32_t, intptr_t, void*, float) {
    return opcode == audioMasterVersion ? gHostVersion : 0;
}

HeadlessDesk::HeadlessDesk(FuzzInput& in, ValueSource wheelDistance)
    : in(in), wheelDistance(wheelDistance) {
    os::headless::reset();
    host = os::headless::addFakeWindow(nullptr, kEditorSize, true);
    stranger = os::headless::addFakeWindow(nullptr, {640, 480}, true);
    os::headless::state().focus = host;
    os::headless::state().onSleep = [this] { dragStep(); };
}

HeadlessDesk::~HeadlessDesk() { os::headless::reset(); }

os::WindowHandle HeadlessDesk::chooseParent() {
    switch (in.below(8)) {
    case 0:
        return nullptr;
    case 1:
        return stranger;
    default:
        return host;
    }
}

os::Point HeadlessDesk::anyPoint() {
    if (in.below(4) == 0) return {in.anyInt(), in.anyInt()};
    return {int(in.below(360)) - 20, int(in.below(300)) - 20};
}

void HeadlessDesk::act() {
    os::headless::State& s = os::headless::state();
    switch (in.below(9)) {
    case 0:
    case 1:
        s.pointerScreen = anyPoint();
        break;
    case 2: {
        const uint8_t bits = in.byte();
        for (int key = 0; key < 4; ++key) {
            s.arrowDown[key] = (bits >> key) & 1;
            s.arrowPressed[key] = (bits >> (key + 4)) & 1;
        }
        break;
    }
    case 3: {
        const os::headless::WindowRecord* editor = os::headless::lastWindow();
        const os::WindowHandle choices[] = {host, host, editor ? editor->handle : nullptr,
                                            stranger, nullptr};
        s.focus = choices[in.below(std::size(choices))];
        break;
    }
    case 4:
        s.now += in.below(4) == 0 ? uint32_t(in.anyInt()) : in.below(250);
        break;
    case 5:
        s.menuAnswer = in.anyInt();
        break;
    case 6:
        press();
        break;
    case 7:
        // A tap that is over before the editor hears of it.
        os::headless::click(os::headless::lastWindow(), anyPoint(), pressButtons());
        break;
    case 8:
        os::headless::wheel(os::headless::lastWindow(), anyPoint(), wheelDistance(in),
                            in.byte() & 0x3f);
        break;
    }
}

void HeadlessDesk::press() {
    os::headless::WindowRecord* editor = os::headless::lastWindow();
    if (editor == nullptr) return;
    os::headless::State& s = os::headless::state();
    const int buttons = pressButtons();
    s.buttons = buttons;
    dragBudget = int(in.below(kMaxDragSteps));
    os::headless::press(editor, anyPoint(), buttons);
    // A control that started no drag leaves the button down: the click ends here.
    s.buttons = 0;
    dragBudget = 0;
}

// Mostly the left button, with any of the modifiers.
int HeadlessDesk::pressButtons() {
    const uint8_t bits = in.byte();
    return (bits & 0x80 ? bits & 0x07 : os::kButtonLeft) | (bits & 0x38);
}

// Each sleep of a modal drag moves the pointer, changes the modifiers or lets go.
void HeadlessDesk::dragStep() {
    os::headless::State& s = os::headless::state();
    if (dragBudget <= 0 || in.empty()) {
        s.buttons = 0;
        return;
    }
    --dragBudget;
    switch (in.below(4)) {
    case 0:
        s.buttons = 0;
        break;
    case 1:
        s.buttons ^= os::kModifierShift;
        break;
    default:
        s.pointerScreen.x = nudged(s.pointerScreen.x, int(in.below(41)) - 20);
        s.pointerScreen.y = nudged(s.pointerScreen.y, int(in.below(41)) - 20);
        break;
    }
}

}  // namespace fuzz
