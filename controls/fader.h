// Bitmap faders: a handle bitmap slides over a background between two positions.
// The vertical and the horizontal fader are one implementation along an axis.
#pragma once

#include "controls/plugin_control.h"

// Bits of the style word that the faders read.
constexpr uint32_t kFaderHorizontalZeroAtStart = 0x08;  // drawn: value 0 at the start
constexpr uint32_t kFaderVerticalZeroAtStart = 0x20;    // drawn: value 0 at the start
constexpr uint32_t kFaderDragOneAtStart = 0x40;         // dragged: start position is 1

struct FaderSettings {
    // Frame coordinates along the axis of the handle's leading edge at the two ends of
    // the track.
    int startPosition = 0;
    int endPosition = 0;
    // The bitmaps, style bits and key steps the base keeps.
    ControlSettings look;
};

template <ControlAxis axis>
class CFader : public CPluginControl {
public:
    CFader(const CRect& size, CControlListener* listener, long tag, const FaderSettings& settings);

    void draw(CDrawContext* context) override;
    void mouse(CDrawContext* context, CPoint& where) override;
    bool onWheel(CDrawContext* context, const CPoint& where, float distance) override;
    void onKey(int virtualKey, KeyModifiers modifiers) override;

    // Added operations, in this slot order.
    virtual void setCentreOnClick(bool state) { centreOnClick = state; }
    virtual bool getCentreOnClick() const { return centreOnClick; }
    virtual void setFineDivisor(float divisor) { fineDivisor = divisor; }
    virtual float getFineDivisor() const { return fineDivisor; }

    int getStartPosition() const { return startPosition; }
    int getEndPosition() const { return endPosition; }
    // The frame coordinate of the handle's leading edge as last drawn.
    int getHandlePosition() const { return handlePosition; }
    int getHandleWidth() const { return handleWidth; }
    int getHandleHeight() const { return handleHeight; }

protected:
    ~CFader() override = default;

private:
    int trackLength() const { return endPosition - startPosition; }
    int handleAlong() const { return axis == ControlAxis::Vertical ? handleHeight : handleWidth; }
    int handleAcross() const { return axis == ControlAxis::Vertical ? handleWidth : handleHeight; }
    static int along(const CPoint& p) { return axis == ControlAxis::Vertical ? p.y : p.x; }
    static int across(const CPoint& p) { return axis == ControlAxis::Vertical ? p.x : p.y; }
    // The control's edge that positions along the axis are measured from, and the
    // edge across it.
    int leadingEdge() const { return axis == ControlAxis::Vertical ? size.top : size.left; }
    int sideEdge() const { return axis == ControlAxis::Vertical ? size.left : size.top; }
    // The fraction of the track at which the handle is drawn, within 0..1 whatever
    // the value.
    float drawnFraction() const;
    // The frame coordinate along the axis that the drag maps to the start position,
    // or false when the press does not grab the handle.
    bool grabReference(const CPoint& press, int& reference) const;

    int handleWidth;
    int handleHeight;
    int startPosition;
    int endPosition;
    int handlePosition;
    int startOffset;
    int endLimit;
    int controlWidth;
    int controlHeight;
    float fineDivisor = 10.0f;
    bool centreOnClick = true;
};

extern template class CFader<ControlAxis::Vertical>;
extern template class CFader<ControlAxis::Horizontal>;

class CVerticalFader : public CFader<ControlAxis::Vertical> {
public:
    using CFader::CFader;

protected:
    ~CVerticalFader() override = default;
};

class CHorizontalFader : public CFader<ControlAxis::Horizontal> {
public:
    using CFader::CFader;

protected:
    ~CHorizontalFader() override = default;
};
