// A line of text over a bitmap or a filled colour showing a scaled value; dragging up
// and down with the pointer hidden changes the value.
#pragma once

#include "controls/plugin_control.h"

// Bits of the style word that the displays read.
constexpr uint32_t kDisplayCheckCurrentEntry = 0x400;  // menu: check mark on the current entry
constexpr uint32_t kDisplayNoText = 0x800;             // only the background is drawn
constexpr uint32_t kDisplayHidden = 0x1000;            // nothing is drawn

struct ValueDisplaySettings {
    CBitmap* background = nullptr;
    CBitmap* altBackground = nullptr;
    CBitmap* extraBitmap = nullptr;
    // The value shown is value x displayScale + displayOffset.
    int displayScale = 0;
    int displayOffset = 0;
    uint32_t styleFlags = 0;
    float keySteps = 0.0f;
    uint32_t stepArgument = 0;
};

class CValueDisplay : public CPluginControl {
public:
    // Shows displayScale x value + displayOffset.
    CValueDisplay(const CRect& size, CControlListener* listener, long tag,
                  const ValueDisplaySettings& settings);

    void draw(CDrawContext* context) override;
    void mouse(CDrawContext* context, CPoint& where) override;
    void onKey(int virtualKey, KeyModifiers modifiers) override;
    void hoverOn() override;
    void hoverOff() override;

    // Added operations, in this slot order. All but setConverter mark the control dirty
    // when, and only when, the setting changes.
    virtual void setFontId(int font);
    virtual void setFontSize(int pixels);
    virtual void setTextColour(const CColor& colour);
    virtual void setBackgroundColour(const CColor& colour);
    virtual void setHighlightColour(const CColor& colour);
    // 0 left, 1 centre, 2 right.
    virtual void setAlignment(int newAlignment);
    // Null: the value is printed with two decimals.
    virtual void setConverter(ValueToTextFn function) { converter = function; }

    int getAlignment() const { return alignment; }
    int getFontId() const { return fontId; }
    int getFontSize() const { return fontSize; }
    CColor getTextColour() const { return textColour; }
    CColor getBackgroundColour() const { return backgroundColour; }
    CColor getHighlightColour() const { return highlightColour; }
    int getDisplayScale() const { return displayScale; }
    int getDisplayOffset() const { return displayOffset; }
    ValueToTextFn getConverter() const { return converter; }
    // The text the display shows for its current value: "nan", "inf" or "-inf" when
    // the shown value is not a finite number.
    void formatValue(char (&text)[kValueTextSize]) const;

protected:
    ~CValueDisplay() override = default;

    // Draws text over the background (the override, if given, else by the highlight
    // rule) or over the fill colour, through an offscreen surface.
    void drawText(CDrawContext* context, const char* text, CBitmap* overrideBackground);

    int alignment = 1;
    int fontId = 3;
    CColor backgroundColour = kBlackCColor;
    CColor highlightColour = kBlackCColor;
    CColor textColour = kWhiteCColor;
    int displayScale;
    int displayOffset;
    int fontSize = 0;
    ValueToTextFn converter = nullptr;
};
