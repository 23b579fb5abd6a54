// The base of every control of the library: the highlight and hover look, the style
// bits, arrow-key stepping and the hooks that the editor's idle loop drives.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "controls/control_functions.h"
#include "platform/gui/draw_context.h"
#include "platform/gui/frame.h"
#include "platform/gui/view.h"

class CBitmap;

// A value as a control draws it: hosts may store any float, and one beyond the range
// is drawn at the nearer end, one that is no number where 0 is.
inline float drawnValue(float value) {
    return std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
}

// Style bits that every class reads the same way.
constexpr uint32_t kStyleInputOff = 0x4000;        // the control only displays
constexpr uint32_t kStyleKeySteppingOff = 0x8000;  // arrow keys change nothing

// The virtual key codes of the arrow keys as the editor forwards them.
constexpr int kKeyLeft = 11;
constexpr int kKeyUp = 12;
constexpr int kKeyRight = 13;
constexpr int kKeyDown = 14;

// The modifier record that comes with a key; the editor always passes zeros.
struct KeyModifiers {
    uint8_t modifier = 0;
    uint8_t reserved = 0;
};

enum class ControlAxis { Vertical, Horizontal };

// Signed number of arrow-key steps a key means for a control moving along the axis:
// one step along it, two across it; 0 for keys that are not arrows.
int arrowKeyStepCount(int virtualKey, ControlAxis axis);

// What the base keeps for every control: the bitmaps it may draw and where, its style
// bits and how arrow keys step it. Each class fills in what it uses.
struct ControlSettings {
    CBitmap* background = nullptr;
    CBitmap* altBackground = nullptr;
    CBitmap* handleBitmap = nullptr;
    CBitmap* altHandleBitmap = nullptr;
    CBitmap* extraBitmap = nullptr;
    CPoint bitmapOffset = CPoint();
    CPoint drawOrigin = CPoint();
    bool transparentDrawing = false;
    bool handleTransparent = false;
    uint32_t styleFlags = 0;
    float keySteps = 0.0f;
    bool wantsTick = false;
    uint32_t stepArgument = 0;
};

class CPluginControl : public CControl {
public:
    // Takes one reference on each of the bitmaps that is present.
    CPluginControl(const CRect& size, CControlListener* listener, long tag,
                   const ControlSettings& settings);

    void draw(CDrawContext* context) override = 0;

    // Added operations, in this slot order.
    virtual void setTransparentDrawing(bool state) { transparent = state; }
    virtual bool getTransparentDrawing() const { return transparent; }
    virtual void onKey(int virtualKey, KeyModifiers modifiers);
    virtual void highlightOn();
    virtual void highlightOff();
    virtual void hoverOn();
    virtual void hoverOff();
    virtual void tick() {}

    // The editor chooses the step function after construction; null: the built-in rule.
    void setStepFunction(KeyStepFn function) { stepFunction = function; }
    KeyStepFn getStepFunction() const { return stepFunction; }
    // Stored as is; the next draw uses it.
    void setDrawOrigin(CPoint origin) { drawOrigin = origin; }
    CPoint getDrawOrigin() const { return drawOrigin; }
    CPoint getBitmapOffset() const { return bitmapOffset; }

    CBitmap* getAltBackground() const { return altBackground; }
    CBitmap* getHandleBitmap() const { return handleBitmap; }
    CBitmap* getAltHandleBitmap() const { return altHandleBitmap; }
    CBitmap* getExtraBitmap() const { return extraBitmap; }
    bool getHandleTransparent() const { return handleTransparent; }
    bool isHighlighted() const { return highlighted; }
    bool isHovered() const { return hovered; }
    uint32_t getStyleFlags() const { return styleFlags; }
    float getKeySteps() const { return keySteps; }
    uint32_t getStepArgument() const { return stepArgument; }
    bool getWantsTick() const { return wantsTick; }

    // Exactly the left button with Ctrl: back to the default value.
    static bool isResetGesture(int buttons);

protected:
    // Releases the bitmap references the constructor took.
    ~CPluginControl() override;

    // The bitmaps to draw now: the alternate ones while highlighted, where present.
    CBitmap* currentBackground() const;
    CBitmap* currentHandle() const;

    // The reset gesture of a single-parameter control: a bound control whose value is
    // not its default takes the default and tells the listener.
    void resetToDefault(CDrawContext* context);

    // Arrow-key stepping. One step moves the value by the step function (or the
    // built-in rule) and clamps it; nothing moves while the style bits or a zero step
    // count turn stepping off.
    bool keySteppingEnabled() const;
    void keyStep(float direction);
    // |count| steps in the sign's direction, then one listener test.
    void keyStepsThenNotify(int count);
    // Tells the listener when the value differs from the one last drawn.
    void notifyIfChanged(CDrawContext* context);
    void notifyListener(CDrawContext* context);

    // The modal drag: the frame's drag flag and the edit of the tag are set around it, and
    // while the left button is held each pass calls pass(buttons), reads the pointer
    // into where and runs one toolkit idle step, which keeps dirty views redrawing.
    // A control outside a frame has nothing to keep alive and does not drag.
    void beginDrag();
    void endDrag();
    template <typename Pass>
    void dragWhileLeftHeld(CDrawContext* context, CPoint& where, Pass pass);
    // A click that acts on the press keeps the mouse, with the drag flag set, until the
    // left button is released; outside a frame it returns at once.
    void holdUntilReleased(CDrawContext* context);

    // Draws an image from offset into rect: transparently (the key colour left out)
    // or as a plain copy.
    static void drawImage(CDrawContext& surface, CBitmap* image, const CRect& rect,
                          const CPoint& offset, bool transparently);

    // Composes the control off screen and copies the result in one transfer: a
    // surface from the background (its size and pixels) or, without one, of the
    // control's size filled with fill; drawParts(surface) draws in control-local
    // pixels; then the control is clean.
    template <typename DrawParts>
    void drawOffscreen(CDrawContext* context, CBitmap* background, const CColor& fill,
                       DrawParts drawParts);

    KeyStepFn stepFunction = nullptr;
    CBitmap* altBackground;
    CBitmap* handleBitmap;
    CBitmap* altHandleBitmap;
    CBitmap* extraBitmap;
    CPoint bitmapOffset;
    CPoint drawOrigin;
    bool handleTransparent;
    bool highlighted = false;
    bool hovered = false;
    uint32_t styleFlags;
    float keySteps;
    uint32_t stepArgument;
    bool wantsTick;
};

template <typename Pass>
void CPluginControl::dragWhileLeftHeld(CDrawContext* context, CPoint& where, Pass pass) {
    if (!frame) {
        return;
    }
    for (int buttons = context->getMouseButtons(); buttons & os::kButtonLeft;
         buttons = context->getMouseButtons()) {
        pass(buttons);
        context->getMouseLocation(where);
        frame->idleStep();
    }
}

template <typename DrawParts>
void CPluginControl::drawOffscreen(CDrawContext* context, CBitmap* background,
                                   const CColor& fill, DrawParts drawParts) {
    // Built in place: the surface's context points into its own buffer.
    std::optional<COffscreenContext> surface;
    if (background) {
        surface.emplace(context, background, true);
    } else {
        surface.emplace(frame, size.width(), size.height(), fill);
    }
    drawParts(*surface);
    surface->copyFrom(context, size, CPoint());
    setDirty(false);
}
