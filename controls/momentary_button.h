// A push button whose value is 1 only while it is held with the pointer inside it;
// its picture is the released or the pressed frame of one bitmap.
#pragma once

#include "controls/plugin_control.h"

struct MomentaryButtonSettings {
    // How far below the released frame the pressed one lies in the bitmap.
    int pressedOffset = 0;
    CBitmap* background = nullptr;
    CBitmap* altBackground = nullptr;
    CPoint bitmapOffset = CPoint();
};

class CMomentaryButton : public CPluginControl {
public:
    // The pressed frame lies pressedOffset pixels below the released one, which is at
    // bitmapOffset.
    CMomentaryButton(const CRect& size, CControlListener* listener, long tag,
                     const MomentaryButtonSettings& settings);

    void draw(CDrawContext* context) override;
    void mouse(CDrawContext* context, CPoint& where) override;

    int getPressedOffset() const { return pressedOffset; }

protected:
    ~CMomentaryButton() override = default;

private:
    bool contains(const CPoint& where) const;

    int pressedOffset;
};
