// Indicators that show one frame of a strip chosen by the value, and the lamp that
// lights at 1.0 and falls back to 0 over the editor's ticks. Both only display.
#pragma once

#include "controls/plugin_control.h"

// Frames are chosen by 1 - value.
constexpr uint32_t kFrameDisplayReversed = 0x10000;

struct FrameDisplaySettings {
    CBitmap* frameStrip = nullptr;
    CBitmap* handleBitmap = nullptr;
    uint32_t styleFlags = 0;
    int frameCount = 0;
    int frameHeight = 0;
};

struct DecayingFrameDisplaySettings {
    FrameDisplaySettings frames;
    // Milliseconds at full strength after a 1.0, then the time it takes to go dark.
    int holdTime = 0;
    int decayTime = 0;
};

// What both displays share: the background is a strip of frameCount frames of
// frameHeight pixels, and the value picks the frame drawn; the handle bitmap is held
// but not drawn.
class CStripFrameDisplay : public CPluginControl {
public:
    void draw(CDrawContext* context) override;

    int getFrameCount() const { return frameCount; }
    int getFrameHeight() const { return frameHeight; }

protected:
    CStripFrameDisplay(const CRect& size, CControlListener* listener, long tag,
                       const FrameDisplaySettings& settings, bool wantsTick);
    ~CStripFrameDisplay() override = default;

private:
    int frameCount;
    int frameHeight;
};

class CFrameDisplay : public CStripFrameDisplay {
public:
    CFrameDisplay(const CRect& size, CControlListener* listener, long tag,
                  const FrameDisplaySettings& settings);

protected:
    ~CFrameDisplay() override = default;
};

class CDecayingFrameDisplay : public CStripFrameDisplay {
public:
    // After a 1.0 the value holds for holdTime ms, then falls to 0 over decayTime ms
    // in steps of one tick (100 ms); under one whole step it falls at once.
    CDecayingFrameDisplay(const CRect& size, CControlListener* listener, long tag,
                          const DecayingFrameDisplaySettings& settings);

    // Only 1.0 is taken, and it starts the hold again; any other value is ignored.
    void setValue(float newValue) override;
    void tick() override;

    int getHoldTime() const { return holdTime; }
    int getDecayTime() const { return decayTime; }
    float getDecayStep() const { return decayStep; }

protected:
    ~CDecayingFrameDisplay() override = default;

private:
    int holdTime;
    int decayTime;
    float decayStep;
    int tickCount = 0;
};

// The frame of a strip of frameCount frames that a value shows: the first frame i
// whose start, i / (frameCount - 1), lies above the value gives frame i - 1; none
// gives the last frame.
int frameForValue(float value, int frameCount);
