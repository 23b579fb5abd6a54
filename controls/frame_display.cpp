/*
 * Picks a strip frame from the value and draws it, optionally with the value reversed. The
 * decaying display adds a small state machine on top: setValue lights it and restarts the tick
 * count, and tick then lowers the value once the hold is over. The drawing is the same for both,
 * since the decay only changes the value.
 */
#include "controls/frame_display.h"

#include <cmath>
#include <cstdint>

#include "controls/frame_strip.h"

namespace {

constexpr int kTickMs = 100;

float shownValue(float value, uint32_t styleFlags) {
    return (styleFlags & kFrameDisplayReversed) ? 1.0f - value : value;
}

}  // namespace

int frameForValue(float value, int frameCount) {
    if (frameCount <= 1) {
        return 0;
    }
    // Not a number shows the first frame.
    if (std::isnan(value)) {
        return 0;
    }
    const float step = 1.0f / float(frameCount - 1);
    // Start at the nearest frame and settle on the one the frame starts pick, without
    // walking the whole strip.
    int frame = stripFrame(std::floor(value * float(frameCount - 1)), frameCount);
    // These loops correct float rounding in the first guess, so they should move a frame at most.
    // With 5 frames the starts are 0.25 apart: 0.5 gives frame 2, 0.99 still gives 3, and only 1.0
    // or more gives the last.
    while (frame < frameCount - 1 && float(frame + 1) * step <= value) {
        ++frame;
    }
    while (frame > 0 && float(frame) * step > value) {
        --frame;
    }
    return frame;
}

CStripFrameDisplay::CStripFrameDisplay(const CRect& size, CControlListener* listener, long tag,
                                       const FrameDisplaySettings& settings, bool wantsTick)
    : CPluginControl(size, listener, tag,
                     {.background = settings.frameStrip,
                      .handleBitmap = settings.handleBitmap,
                      .styleFlags = settings.styleFlags,
                      .wantsTick = wantsTick}),
      frameCount(settings.frameCount),
      frameHeight(settings.frameHeight) {}

void CStripFrameDisplay::draw(CDrawContext* context) {
    if (CBitmap* strip = currentBackground()) {
        const int frame = frameForValue(shownValue(value, styleFlags), frameCount);
        drawImage(*context, strip, size, stripOffset(CPoint(), frame, frameHeight), transparent);
    }
    // Runs without a strip too, so a display with no bitmap does not stay dirty.
    setDirty(false);
}

CFrameDisplay::CFrameDisplay(const CRect& size, CControlListener* listener, long tag,
                             const FrameDisplaySettings& settings)
    : CStripFrameDisplay(size, listener, tag, settings, false) {}

// A decayTime of 250 holds two whole ticks, so the step is 0.5; 99 holds none and the step is 1.
CDecayingFrameDisplay::CDecayingFrameDisplay(const CRect& size, CControlListener* listener,
                                             long tag,
                                             const DecayingFrameDisplaySettings& settings)
    : CStripFrameDisplay(size, listener, tag, settings.frames, true),
      holdTime(settings.holdTime),
      decayTime(settings.decayTime),
      // Without one whole tick of decay (or with a negative time) the step takes the
      // whole value.
      decayStep(settings.decayTime / kTickMs > 0 ? 1.0f / float(settings.decayTime / kTickMs)
                                                 : 1.0f) {}

void CDecayingFrameDisplay::setValue(float newValue) {
    if (newValue == 1.0f) {
        value = 1.0f;
        tickCount = 0;
    }
}

void CDecayingFrameDisplay::tick() {
    if (value == 0.0f) {
        return;
    }
    ++tickCount;
    // With a holdTime of 300 the third tick is the first to take a step. The count keeps rising,
    // so each later tick takes one too; the 64-bit product cannot overflow.
    if (int64_t(tickCount) * kTickMs >= holdTime) {
        value -= decayStep;
        // Ending on exactly 0 matters, because the test at the top stops the decay by equality.
        if (value < 0.0f) {
            value = 0.0f;
        }
    }
}
