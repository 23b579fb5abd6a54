// A bar of lit and unlit segments: the background is the unlit image, the handle
// bitmap the lit one, both covering the whole control; each is drawn where its part
// of the bar lies, cut from the same place in its image. It only displays.
#pragma once

#include "controls/plugin_control.h"

constexpr uint32_t kBarHorizontal = 0x1;        // else the bar grows upwards
constexpr uint32_t kBarSwapImages = 0x10;       // horizontal: unlit image over the value part
constexpr uint32_t kBarBipolar = 0x20000;       // horizontal: lit from the centre to the value

struct BarMeterSettings {
    CBitmap* unlitBitmap = nullptr;
    CBitmap* litBitmap = nullptr;
    uint32_t styleFlags = 0;
    int segmentSize = 0;
};

class CBarMeter : public CPluginControl {
public:
    // A segmentSize below 1 counts as 1: segments of one pixel.
    CBarMeter(const CRect& size, CControlListener* listener, long tag,
              const BarMeterSettings& settings);

    void draw(CDrawContext* context) override;

    int getSegmentSize() const { return segmentSize; }
    const CRect& getUnlitRect() const { return unlitRect; }
    const CRect& getLitRect() const { return litRect; }

protected:
    ~CBarMeter() override = default;

private:
    // Whole segments' worth of pixels for a fraction of a length.
    int segmentPixels(float fraction, int length) const;
    void drawPart(CDrawContext* context, CBitmap* image, const CRect& where);
    void drawBipolar(CDrawContext* context, float shown, int width);
    void drawHorizontal(CDrawContext* context, float shown, int width);
    void drawVertical(CDrawContext* context, float shown, int height);

    int segmentSize;
    CRect unlitRect;
    CRect litRect;
};
