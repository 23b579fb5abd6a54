/*
 * Shows a value as text and lets a vertical drag or the arrow keys step it. Drawing scales and
 * formats the value into a fixed buffer, then paints background and text through an offscreen
 * surface. The style flags cut in at separate points: one suppresses all painting, one only the
 * text, and one the pointer, key and hover reactions. The appearance setters mark the control
 * dirty just for real changes, so setting the same font or colour again causes no repaint.
 */
#include "controls/value_display.h"

#include <cmath>
#include <cstdio>

#include "platform/os/os.h"

namespace {

// Stores a setting and marks the control dirty, only when it changes.
template <typename T>
void changeSetting(CControl* control, T& setting, const T& newSetting) {
    if (setting != newSetting) {
        setting = newSetting;
        control->setDirty(true);
    }
}

}  // namespace

CValueDisplay::CValueDisplay(const CRect& size, CControlListener* listener, long tag,
                             const ValueDisplaySettings& settings)
    : CPluginControl(size, listener, tag,
                     {.background = settings.background,
                      .altBackground = settings.altBackground,
                      .extraBitmap = settings.extraBitmap,
                      .handleTransparent = true,
                      .styleFlags = settings.styleFlags,
                      .keySteps = settings.keySteps,
                      .stepArgument = settings.stepArgument}),
      displayScale(settings.displayScale),
      displayOffset(settings.displayOffset) {
    // A hidden display paints nothing, so it starts out clean instead of asking for a first
    // repaint.
    if (styleFlags & kDisplayHidden) {
        setDirty(false);
    }
}

void CValueDisplay::setFontId(int font) { changeSetting(this, fontId, font); }

void CValueDisplay::setFontSize(int pixels) { changeSetting(this, fontSize, pixels); }

void CValueDisplay::setAlignment(int newAlignment) {
    changeSetting(this, alignment, newAlignment);
}

void CValueDisplay::setTextColour(const CColor& colour) {
    changeSetting(this, textColour, colour);
}

void CValueDisplay::setBackgroundColour(const CColor& colour) {
    changeSetting(this, backgroundColour, colour);
}

void CValueDisplay::setHighlightColour(const CColor& colour) {
    changeSetting(this, highlightColour, colour);
}

// The override takes precedence over the control's own background; null selects the current one.
void CValueDisplay::drawText(CDrawContext* context, const char* text,
                             CBitmap* overrideBackground) {
    if (styleFlags & kDisplayHidden) {
        setDirty(false);
        return;
    }
    CBitmap* background = overrideBackground ? overrideBackground : currentBackground();
    // The same colour fills the surface and is set again as fill colour for the text, so both
    // follow the highlight together.
    const CColor fill = highlighted ? highlightColour : backgroundColour;
    drawOffscreen(context, background, fill, [&](CDrawContext& surface) {
        // Returning here skips just the text; the background is still handled by drawOffscreen.
        if (styleFlags & kDisplayNoText) {
            return;
        }
        CRect textRect(drawOrigin.x, drawOrigin.y, drawOrigin.x + size.width(),
                       drawOrigin.y + size.height());
        CTextAlign align = kLeftText;
        // Left alignment is inset by one pixel. A value other than 0, 1 or 2 also aligns left, but
        // without the inset.
        if (alignment == 0) {
            textRect.left += 1;
        } else if (alignment == 1) {
            align = kCenterText;
        } else if (alignment == 2) {
            align = kRightText;
        }
        surface.setFont(fontId, fontSize, kNormalFace);
        surface.setFontColor(textColour);
        surface.setFillColor(fill);
        surface.drawString(text, textRect, !handleTransparent, align);
    });
}

void CValueDisplay::formatValue(char (&text)[kValueTextSize]) const {
    // With a scale of 100 and an offset of -50, a value of 0.25 is shown as -25.00.
    const float shown = float(displayScale) * value + float(displayOffset);
    // A converter that writes nothing then leaves an empty line rather than leftover bytes from
    // the caller's uninitialised buffer.
    text[0] = '\0';
    // No format has a number for these; the words are the same on every system.
    if (!std::isfinite(shown)) {
        std::snprintf(text, kValueTextSize, "%s",
                      std::isnan(shown) ? "nan" : (shown > 0 ? "inf" : "-inf"));
        return;
    }
    // The return above means that a converter receives finite numbers only.
    if (converter) {
        converter(shown, text);
        // A converter that fills the whole buffer still leaves a terminated line.
        text[kValueTextSize - 1] = '\0';
    } else {
        // snprintf cuts a number too long for the buffer and still terminates it.
        std::snprintf(text, kValueTextSize, "%2.2f", shown);
    }
}

void CValueDisplay::draw(CDrawContext* context) {
    char text[kValueTextSize];
    formatValue(text);
    drawText(context, text, nullptr);
}

void CValueDisplay::mouse(CDrawContext* context, CPoint& where) {
    // With input off, the reset gesture is ignored as well.
    if (styleFlags & kStyleInputOff) {
        return;
    }
    if (isResetGesture(context->getMouseButtons())) {
        resetToDefault(context);
        return;
    }
    // The pointer stays hidden at the press point; each pass turns its movement since
    // the last pass into steps, upwards positive.
    os::showPointer(false);
    // Taken in screen coordinates, the same ones the pointer is put back to, and not from where.
    const os::Point pressPoint = os::pointerScreenPosition();
    beginDrag();
    dragWhileLeftHeld(context, where, [&](int) {
        const os::Point now = os::pointerScreenPosition();
        if (now.y != pressPoint.y) {
            // Screen y grows downwards, so the difference is reversed: pressed at 400 and now at
            // 393 gives 7 steps up. Sideways movement has no effect.
            keyStep(float(pressPoint.y - now.y));
            notifyIfChanged(context);
        }
        // Without this return to the press point, the next pass would count the same movement
        // again, and a long drag would stop at the edge of the screen.
        os::setPointerScreenPosition(pressPoint);
    });
    // Undoes the hiding above. The early returns come before the pointer is hidden, so they need
    // no such call.
    os::showPointer(true);
    endDrag();
}

void CValueDisplay::onKey(int virtualKey, KeyModifiers) {
    if (styleFlags & kStyleInputOff) {
        return;
    }
    // A count of 0 leaves the value alone and sends no notification.
    if (const int count = arrowKeyStepCount(virtualKey, ControlAxis::Vertical)) {
        keyStepsThenNotify(count);
    }
}

void CValueDisplay::hoverOn() {
    // The hover state is recorded even with input off; only the repaint and the cursor change
    // depend on the flag.
    hovered = true;
    if (!(styleFlags & kStyleInputOff)) {
        setDirty(true);
        if (frame) {
            frame->setCursor(os::Cursor::SizeNorthSouth);
        }
    }
}

void CValueDisplay::hoverOff() {
    hovered = false;
    if (!(styleFlags & kStyleInputOff)) {
        setDirty(true);
        // The cursor belongs to the frame, so without one only the repaint request remains.
        if (frame) {
            frame->setCursor(os::Cursor::Arrow);
        }
    }
}
