#include "controls/rotary_knob.h"

#include <cmath>
#include <numbers>

#include "controls/frame_strip.h"

CRotaryKnob::CRotaryKnob(const CRect& size, CControlListener* listener, long tag,
                         const RotaryKnobSettings& settings)
    : CPluginControl(size, listener, tag,
                     {.background = settings.frameStrip,
                      .altBackground = settings.altFrameStrip,
                      .bitmapOffset = settings.bitmapOffset,
                      .keySteps = settings.keySteps,
                      .stepArgument = settings.stepArgument}),
      frameCount(settings.frameCount),
      frameHeight(settings.frameHeight),
      startAngle(settings.startAngle),
      endAngle(settings.endAngle) {
    // A range through the top, such as 225 to 135, starts below 0 so that it rises.
    if (this->endAngle < 0) {
        this->endAngle += 360;
    }
    if (this->startAngle > this->endAngle) {
        this->startAngle -= 360;
    }
}

int CRotaryKnob::shownFrame() const { return stripFrame(float(frameCount) * value, frameCount); }

void CRotaryKnob::draw(CDrawContext* context) {
    if (CBitmap* strip = currentBackground()) {
        drawImage(*context, strip, size, stripOffset(bitmapOffset, shownFrame(), frameHeight),
                  transparent);
    }
    setDirty(false);
}

float CRotaryKnob::valueAt(const CPoint& where) const {
    const int centreX = size.left + (size.width() >> 1);
    const int centreY = size.top + (size.height() >> 1);
    const double dx = where.x - centreX;
    const double dy = where.y - centreY;
    const double distance = std::sqrt(dx * dx + dy * dy);
    // The centre has no direction; it counts as the start.
    if (distance == 0.0 || endAngle == startAngle) {
        return 0.0f;
    }
    double bearing = std::acos(dy / distance) * 180.0 / std::numbers::pi + 180.0;
    if (dx > 0.0) {
        bearing = 360.0 - bearing;
    }
    // Bearings past the middle of the dead zone between end and start belong to the
    // start's side of the range.
    const double start = startAngle < 0 ? startAngle + 360.0 : startAngle;
    if (bearing > (start + endAngle) / 2.0) {
        bearing -= 360.0;
    }
    const double fraction = (bearing - startAngle) / (double(endAngle) - startAngle);
    return float(fraction < 0.0 ? 0.0 : fraction > 1.0 ? 1.0 : fraction);
}

void CRotaryKnob::mouse(CDrawContext* context, CPoint& where) {
    if (isResetGesture(context->getMouseButtons())) {
        resetToDefault(context);
        return;
    }
    // A click jumps to the pointer's direction; the drag keeps following it.
    beginDrag();
    dragWhileLeftHeld(context, where, [&](int) {
        value = valueAt(where);
        notifyIfChanged(context);
    });
    endDrag();
}

void CRotaryKnob::onKey(int virtualKey, KeyModifiers) {
    if (const int count = arrowKeyStepCount(virtualKey, ControlAxis::Vertical)) {
        keyStepsThenNotify(count);
    }
}
