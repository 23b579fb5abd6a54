// A polar pad of four parameters: angle and distance place the handle as on the polar
// pad, the third member picks the handle's size from a strip of growing images and
// the fourth opens a sector around the handle's direction that shows a bitmap.
#pragma once

#include "controls/polar_pad.h"

struct SectorPadSettings {
    PolarPadSettings pad;
    CBitmap* sectorBitmap = nullptr;
    CBitmap* altSectorBitmap = nullptr;
    int sizeCount = 0;
};

class CSectorPad : public CPolarPad {
public:
    // The handle strip holds sizeCount images one below the other, image k being k
    // pixels wider and taller than the handle size. Takes a reference on each present
    // sector bitmap.
    CSectorPad(const CRect& size, CControlListener* listener, long tag,
               const SectorPadSettings& settings);

    void draw(CDrawContext* context) override;

    CBitmap* getSectorBitmap() const { return sectorBitmap; }
    CBitmap* getAltSectorBitmap() const { return altSectorBitmap; }
    int getSizeCount() const { return sizeCount; }

protected:
    ~CSectorPad() override;

private:
    // Shows the sector bitmap over the surface inside the sector of width degrees on
    // each side of the direction.
    void drawSector(CDrawContext& surface, float direction, float halfWidth);

    CBitmap* sectorBitmap;
    CBitmap* altSectorBitmap;
    int sizeCount;
};
